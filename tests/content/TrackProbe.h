// What the content tests read from a built segment's colliders: the solid
// spans standing in one column of the track, and every alternative of a
// segment switched on so that each may be checked.
#pragma once

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace td::test {

struct Span {
    float bottom, top;
};

// The solid spans of one column across the track at (x, z): a ray down from
// high above meets each box's top, a ray up from inside the ground its
// bottom (a ray from inside a box does not see it).
inline std::vector<Span> Column(float x, float z, LayerMask mask) {
    std::vector<RaycastHit> down, up;
    Physics::RaycastAll({x, 40, z}, Vec3::Down(), down, 60, mask, QueryTriggerInteraction::Ignore);
    Physics::RaycastAll({x, -0.4f, z}, Vec3::Up(), up, 60, mask, QueryTriggerInteraction::Ignore);
    std::vector<Span> out;
    for (const RaycastHit& d : down)
        for (const RaycastHit& u : up)
            if (d.collider == u.collider) out.push_back({u.point.y, d.point.y});
    return out;
}

// A group and everything under it switched on.
inline void ShowAll(GameObject* group) {
    if (!group) return;
    group->SetActive(true);
    Transform& t = group->transform();
    for (int i = 0; i < t.childCount(); ++i) ShowAll(t.GetChild(i)->gameObject());
}

}  // namespace td::test
