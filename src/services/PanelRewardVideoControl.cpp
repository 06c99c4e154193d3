/*
 * Handles the two buttons of the double-coins offer: one hands over to the advertising controller
 * for a rewarded video, the other hides the panel. The handle to the live panel is set at Start.
 */
#include "services/PanelRewardVideoControl.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "services/AdServiceController.h"

namespace td {

ObjectHandle PanelRewardVideoControl::instanceObject;

PanelRewardVideoControl* PanelRewardVideoControl::Instance() {
    GameObject* o = instanceObject.Get();
    return o ? o->GetComponent<PanelRewardVideoControl>() : nullptr;
}

void PanelRewardVideoControl::Start() { instanceObject = gameObject(); }

void PanelRewardVideoControl::OnDestroy() {
    // Cleared only when it still leads to this panel, so a newer one keeps its registration.
    if (Instance() == this) instanceObject = {};
}

void PanelRewardVideoControl::PressRewardVideoDoubleCoin() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (AdServiceController* ads = AdServiceController::Instance()) {
        // Set before the video is requested, so the reward type is already in place when the show
        // call runs.
        ads->current_TYPE_REWARD_VIDEO = TYPE_REWARD_VIDEO::DOUBLE_COIN;
        ads->ShowRewardedAd();
    }
}

void PanelRewardVideoControl::PressClose() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (GameObject* o = gameObject()) o->SetActive(false);
}

}  // namespace td
