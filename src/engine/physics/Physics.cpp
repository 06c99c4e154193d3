/*
 * Forwards static calls to whichever PhysicsWorld is current at that moment, so game code needs no
 * pointer to one. Without a world the calls still return: gravity reads as a default, a new
 * gravity is dropped and queries find nothing. The query overloads that return a vector run
 * through those that fill one.
 */
#include "engine/physics/Physics.h"

namespace td {

Vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 g) {
    // With no current world the value is lost; a world made later does not pick it up.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->gravity = g;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, mask, triggers);
    return out;
}

int Physics::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance, LayerMask mask,
                        QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a caller who reuses the vector sees no old hits
    // when there is no world to clear it.
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, out, maxDistance, mask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, mask, triggers);
    return out;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(center, radius, out, mask, triggers) : 0;
}

}  // namespace td
