/*
 * Carries a coin to its target, counts it and puts it back under its old parent. The enabled flag
 * doubles as the "being pulled" state: Begin sets it, Pulled reads it and DestroyMe clears it.
 * What Start takes away, the parent and the collider, DestroyMe gives back on every way out.
 */
#include "world/MoveToMagnet.h"

#include <cmath>
#include <string>

#include "core/Modules.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"

namespace td {

// Added disabled, so the coin does not count as pulled and a later Begin finds the component
// ready.
void MoveToMagnet::Prepare(GameObject& coin) {
    if (coin.GetComponent<MoveToMagnet>()) return;
    coin.AddComponent<MoveToMagnet>()->SetEnabled(false);
}

MoveToMagnet* MoveToMagnet::Begin(GameObject& coin, ObjectHandle magnet, float speed, float radius) {
    MoveToMagnet* pull = coin.GetComponent<MoveToMagnet>();
    if (pull && pull->enabled()) return pull;  // already on its way
    if (pull) {
        pull->StartAgain();
    } else {
        pull = coin.AddComponent<MoveToMagnet>();
    }
    pull->myMagnet = magnet;
    pull->speedMove = speed;
    pull->radiusEnd = radius;
    // A finished pull leaves this set; unless cleared, FixedUpdate would return at once and the
    // coin would never move.
    pull->ended_ = false;
    pull->SetEnabled(true);
    return pull;
}

bool MoveToMagnet::Pulled(const GameObject& coin) {
    const MoveToMagnet* pull = coin.GetComponent<MoveToMagnet>();
    return pull && pull->enabled();
}

void MoveToMagnet::Start() {
    Transform& t = transform();
    oldParent = t.parent() ? t.parent()->gameObject() : nullptr;
    // Detached in place, so the movement of its segment no longer carries it.
    t.SetParent(nullptr, true);
    // So the runner cannot collect it a second time on the way in.
    if (auto* c = gameObject()->GetComponent<Collider>()) c->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    if (ended_) return;
    GameObject* target = myMagnet.Get();
    // A lost target or the end of the run releases the coin without counting it.
    if (!target || Modules::statusGame == StatusGame::over) {
        DestroyMe();
        return;
    }
    Transform& t = transform();
    const Vec3 goal = target->transform().position();
    const Vec3 d = goal - t.position();
    if (d.Length() > radiusEnd) {
        // Turns the coin to face its goal: for d = (3, 4, 0) yaw is 90 and pitch about -53
        // degrees.
        const float yaw = std::atan2(d.x, d.z) * kRad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
        t.SetRotation(Quat::Euler({pitch, yaw, 0}));
        t.SetPosition(MoveTowards(t.position(), goal, speedMove));
        return;
    }
    if (HighItemsController* pool = HighItemsController::Main()) pool->PlayEffectEatCoins(t.position());
    Modules::coinPlayer += 1;
    if (Label* label = Modules::textCoinPlay.Get()) label->SetText(std::to_string(Modules::coinPlayer));
    DestroyMe();
}

void MoveToMagnet::DestroyMe() {
    if (ended_) return;
    ended_ = true;
    GameObject* coin = gameObject();
    GameObject* parent = oldParent.Get();
    // If the old parent is gone, the coin stays at the top level.
    coin->transform().SetParent(parent ? &parent->transform() : nullptr, true);
    if (auto* c = coin->GetComponent<Collider>()) c->SetEnabled(true);
    if (auto* item = coin->GetComponent<ItemInformation>()) item->ResetItem();
    // Idle before the coin hides, so showing it again does not wake the pull.
    SetEnabled(false);
    coin->SetActive(false);
}

}  // namespace td
