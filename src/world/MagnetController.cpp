/*
 * Searches a sphere around its own position and hands suitable coins to SetupCoins, after which
 * MoveToMagnet moves and collects them. The magnet draws coins to its own object, the other kinds
 * to the runner.
 */
#include "world/MagnetController.h"

#include <cmath>
#include <vector>

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"

namespace td {

void MagnetController::SetupCoins(GameObject& coinSet, ObjectHandle objectFollow) {
    MoveToMagnet::Begin(coinSet, objectFollow, speedMove, radiusEnd);
}

void MagnetController::FixedUpdate() {
    // Ten searches a second are plenty for coins coming at track speed.
    const float now = Time::time();
    if (now - oldTime < 0.1f) return;
    oldTime = now;
    // The hoverboard gives way to the magnet and to usePower, the sneakers to the magnet alone.
    if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
    if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;

    GameObject* runner = Modules::mainCharacter.Get();
    const Vec3 center = transform().position();
    // Kept between searches, so a magnet at work allocates nothing.
    static std::vector<Collider*> found;
    Physics::OverlapSphere(center, radiusMagnet, found, Physics::AllLayers, QueryTriggerInteraction::Collide);
    for (Collider* c : found) {
        GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || o->IsDestroyed()) continue;
        auto* item = o->GetComponent<ItemInformation>();
        // Coins already on their way are left to their current pull.
        if (!item || item->typeItem != TypeItems::coin || MoveToMagnet::Pulled(*o)) continue;
        const Transform& t = o->transform();
        // An inactive first child means the coin has not been revealed yet, so it cannot be
        // pulled; a coin without children is skipped too.
        if (t.childCount() == 0 || !t.GetChild(0)->gameObject()->activeSelf()) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(*o, gameObject());
            continue;
        }
        if (!runner) continue;
        const Vec3 r = runner->transform().position();
        const Vec3 p = t.position();
        // With the runner at (0, 3, 0), a coin at (0.4, 1, -2) is pulled: within half a unit
        // sideways, lower and behind.
        if (std::fabs(r.x - p.x) <= 0.5f && r.y > p.y && r.z > p.z) SetupCoins(*o, runner);
    }
}

}  // namespace td
