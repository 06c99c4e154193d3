// Collider pieces of the world builders, kept apart from the mesh code.
#pragma once

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"

namespace td::worldbuild {

// How the runner's contacts read an obstacle (see the collision rules).
struct ObstacleDescription {
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool supportSkis = false;
    bool isWallLeft = false, isWallRight = false;
    bool neverDestroy = false;
};

// A unit box collider on a new child scaled to the box (centre, size,
// Euler angles): the runner's contact rules read the touched object's
// position and scale as the box's.
GameObject* AddBoxCollider(World& w, Transform* parent, const char* name, Vec3 center, Vec3 size, Vec3 euler,
                           int layer);
// The trigger volume of a pick-up, on the pick-up's own object.
void AddTrigger(GameObject* o, Vec3 size);
// Attaches the description the runner's contact rules read, once the
// obstacle description component exists in the game.
void Describe(GameObject* collider, GameObject* parent, const ObstacleDescription& d);

}  // namespace td::worldbuild
