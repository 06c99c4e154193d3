/*
 * Runs a road piece through a dip, a rise, a wait and a drop. A contact from the hero layer sets
 * the first phase flag, Update moves the piece and hands over to the next phase, and the delayed
 * StartTrap begins the drop. OnEnable undoes all of it, so the trap can go off again.
 */
#include "world/BonusRoadDown.h"

#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void BonusRoadDown::OnEnable() {
    if (GameObject* piece = parentTran.Get(); piece && hasRest_) piece->transform().SetLocalPosition(restLocal_);
    statusRun = false;
    // A wait left from the last showing would otherwise drop the restored piece with nobody on it.
    CancelInvoke("StartTrap");
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const Collision& c) {
    if (statusRun || !c.gameObject) return;
    // The draw comes first, whoever touched: other touches use up draws too.
    const bool chosen = Random::Range(0, 100) < percentPlay;
    const int heroLayer = c.gameObject->world().LayerIndex("ZPL-Hero");
    if (!chosen || heroLayer < 0 || c.gameObject->layer() != heroLayer) return;
    runStart = 0;
    statusRun = true;
    startRunStart = true;
}

void BonusRoadDown::StartTrap() {
    startRunTrap = true;
    runTrap = 0;
}

void BonusRoadDown::MovePiece(float dy) {
    GameObject* piece = parentTran.Get();
    if (!piece) return;
    Transform& t = piece->transform();
    // Taken once only, since a later reading could catch the piece already displaced. It is local,
    // so it stays right when the parent moves.
    if (!hasRest_) {
        restLocal_ = t.localPosition();
        hasRest_ = true;
    }
    Vec3 p = t.position();
    p.y += dy;
    t.SetPosition(p);
}

void BonusRoadDown::Update() {
    const float dt = Time::deltaTime();
    // One phase acts per frame; the frame that ends a phase does not move.
    if (startRunStart) {
        if (runStart < timeDownStart) {
            // By default the dip is about 16 x 0.2 = 3.2 units and the rise 8 x 0.4 = 3.2, which
            // brings the piece back level.
            MovePiece(-speedDownStart * dt);
            runStart += dt;
        } else {
            runEnd = 0;
            startRunStart = false;
            startRunEnd = true;
        }
    } else if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            MovePiece(speedDownEnd * dt);
            runEnd += dt;
        } else {
            startRunEnd = false;
            // No phase flag is set during the wait, so Update leaves the piece alone.
            Invoke("StartTrap", Random::Range(timeFall.x, timeFall.y), [this] { StartTrap(); });
        }
    } else if (startRunTrap) {
        if (runTrap < timeDownTrap) {
            MovePiece(-speedDownTrap * dt);
            runTrap += dt;
        } else {
            startRunTrap = false;
        }
    }
}

}  // namespace td
