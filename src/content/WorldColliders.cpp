/*
 * Puts box colliders on segment objects in two ways, as a new child for each solid box or as a
 * trigger on the object itself, and copies an obstacle's description onto its collider.
 */
#include "content/WorldColliders.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierInformation.h"

namespace td::worldbuild {

GameObject* AddBoxCollider(World& w, Transform* parent, const char* name, Vec3 center, Vec3 size, Vec3 euler,
                           int layer) {
    GameObject* o = w.CreateObject(name, parent);
    o->SetLayer(layer);
    o->transform().SetLocalPosition(center);
    if (euler.x != 0 || euler.y != 0 || euler.z != 0) o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(size);
    o->AddComponent<BoxCollider>();
    return o;
}

// The size goes on the component, not into the transform as in AddBoxCollider, so the pick-up's
// child model is not stretched by it.
void AddTrigger(GameObject* o, Vec3 size) {
    auto* c = o->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = size;
}

// parent may be the collider itself, as it is for the side walls.
void Describe(GameObject* collider, GameObject* parent, const ObstacleDescription& d) {
    auto* info = collider->AddComponent<BarrierInformation>();
    info->supportSkis = d.supportSkis;
    info->typeBarrier = d.typeBarrier;
    info->typeFalling = d.typeFalling;
    info->isWallLeft = d.isWallLeft;
    info->isWallRight = d.isWallRight;
    info->neverDestroy = d.neverDestroy;
    info->parentBarrier = parent;
}

}  // namespace td::worldbuild
