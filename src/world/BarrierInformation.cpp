/*
 * Hides the obstacles and pick-ups that a sphere touches. ClearTheWay offers each collider to
 * ClearBarrier first and treats it as a pick-up only when that answers false. Awake puts
 * ClearTheWay into Links, through which other code can call it.
 */
#include "world/BarrierInformation.h"

#include <vector>

#include "core/Links.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/ItemInformation.h"

namespace td {

void BarrierInformation::Awake() { ConnectBarriers(); }

void BarrierInformation::Start() {
    // ClearBarrier hides whatever this names, so an unset one must fall back to the object itself.
    if (!parentBarrier.Get()) parentBarrier = gameObject();
}

bool ClearBarrier(Collider& collider) {
    GameObject* o = collider.gameObject();
    auto* info = o ? o->GetComponent<BarrierInformation>() : nullptr;
    if (!info) return false;
    // True although nothing is hidden: it is still an obstacle, and ClearTheWay must not go on to
    // handle it as a pick-up.
    if (info->neverDestroy) return true;
    GameObject* parent = info->parentBarrier.Get();
    if (!parent) return true;  // its obstacle is gone already
    // Clears startNow, so the obstacle stays still if it is shown again before its next CallStart.
    if (auto* barrier = parent->GetComponent<BarrierController>()) barrier->ResetBarrier();
    parent->SetActive(false);
    return true;
}

void ClearTheWay(Vec3 center, float radius) {
    const std::vector<Collider*> hits =
        Physics::OverlapSphere(center, radius, Physics::AllLayers, QueryTriggerInteraction::Collide);
    for (Collider* c : hits) {
        // Clearing one collider may hide others of the same obstacle.
        if (!c || !c->gameObject() || c->gameObject()->IsDestroyed()) continue;
        if (ClearBarrier(*c)) continue;
        auto* item = c->gameObject()->GetComponent<ItemInformation>();
        if (!item) continue;
        const TypeItems type = item->typeItem;
        if (type == TypeItems::nextGate || type == TypeItems::startTunner || type == TypeItems::endTunner) continue;
        if (Links::resetItem) Links::resetItem(*item);
        item->gameObject()->SetActive(false);
    }
}

void ConnectBarriers() { Links::clearTheWay = ClearTheWay; }

}  // namespace td
