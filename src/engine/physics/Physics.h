// Scene queries for game code: ray casts and sphere overlaps against the
// current physics world, filtered by layer mask.
#pragma once

#include <cmath>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace td {

class Physics {
public:
    static constexpr float kInfinity = INFINITY;
    // Every layer but "Ignore Raycast" (2), as rays see by default.
    static constexpr LayerMask DefaultRaycastLayers{~(1u << 2)};
    static constexpr LayerMask AllLayers{0xFFFFFFFFu};

    static Vec3 gravity();
    static void SetGravity(Vec3 g);

    // A direction of zero length hits nothing.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              LayerMask mask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                          LayerMask mask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping or touching the sphere, in the order they were made.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace td
