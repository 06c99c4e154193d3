#include "world/BarrierController.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "world/PlacementRoll.h"

namespace td {

namespace {
// Short obstacles are not placed under a flight: the runner could not see
// them coming from up there anyway, and long ones (trains) still frame the road.
constexpr float kShortObstacle = 3.0f;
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
    // Standing obstacles need nothing more yet; moving ones, horns and
    // lights start here.
}

}  // namespace td
