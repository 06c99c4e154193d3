#include "world/ItemInformation.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "world/PlacementRoll.h"

namespace td {

void ItemInformation::CallStart() {
    GameObject* self = gameObject();
    if (!self) return;
    PlacementRollInput in;
    in.referenceZ = self->transform().position().z;
    // In flight only the high line can be reached.
    in.hideInFlight = (Modules::useRocket || Modules::useCable) && !heightItem;
    in.hideWithoutTask = (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
                         (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty());
    in.percentShow = percentShow;
    in.objectOther = objectOther;
    if (RunPlacementRoll(*self, in)) StartKept();
}

void ItemInformation::StartKept() {
    // A kept pick-up stays as placed for now; its spin and reveal start here.
}

}  // namespace td
