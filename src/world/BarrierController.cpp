#include "world/BarrierController.h"

#include <cmath>

#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "world/PlacementRoll.h"

namespace td {

namespace {
// Short obstacles are not placed under a flight: the runner could not see
// them coming from up there anyway, and long ones (trains) still frame the road.
constexpr float kShortObstacle = 3.0f;

// "Close" for the horn: about the runner's height, and its lane (lanes are
// 5 apart, so this never takes in the next one).
constexpr float kHornHeight = 7.0f;
constexpr float kHornAcross = 5.0f;

void SetShown(ObjectHandle h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}
}  // namespace

void BarrierController::CallStart() {
    GameObject* self = gameObject();
    if (!self) return;
    PlacementRollInput in;
    in.referenceZ = self->transform().position().z - 0.5f * lengthBarrier;
    in.hideInFlight = (Modules::useRocket || Modules::useCable) && lengthBarrier <= kShortObstacle;
    in.percentShow = percentShow;
    in.objectOther = objectOther;
    if (RunPlacementRoll(*self, in)) StartKept();
}

void BarrierController::StartKept() {
    // Lights stay off until the horn check turns them on.
    SetShown(listLights, false);
    statusPlay = false;
    startNow = true;
}

void BarrierController::ResetBarrier() { startNow = false; }

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    Transform& t = transform();
    Vec3 p = t.position();
    const float nearEnd = p.z - 0.5f * lengthBarrier;  // before this step's move
    if (nearEnd <= Modules::rangeRunObj && speedMove != 0) {
        p.z += speedMove * Modules::speedGame;
        t.SetPosition(p);
    }
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    CheckHorn();
}

void BarrierController::CheckHorn() {
    if (statusPlay) return;
    const Vec3 p = transform().position();
    if (p.z > distancePlay) return;
    // One look per placement: a runner who changes into this lane later
    // hears nothing.
    statusPlay = true;
    GameObject* runner = Modules::mainCharacter.Get();
    if (!runner) return;
    const Vec3 r = runner->transform().position();
    if (std::fabs(r.y - p.y) >= kHornHeight || std::fabs(r.x - p.x) >= kHornAcross) return;
    if (Random::Range(0, 100) >= percentPlay) return;
    Modules::PlayAudioClipFree(audioHorn, false);
    SetShown(listLights, true);
}

}  // namespace td
