#include "services/PanelRewardVideoControl.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "services/AdServiceController.h"

namespace td {

PanelRewardVideoControl* PanelRewardVideoControl::instance = nullptr;

void PanelRewardVideoControl::Start() { instance = this; }

void PanelRewardVideoControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelRewardVideoControl::PressRewardVideoDoubleCoin() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (AdServiceController* ads = AdServiceController::instance) {
        ads->current_TYPE_REWARD_VIDEO = TYPE_REWARD_VIDEO::DOUBLE_COIN;
        ads->ShowRewardedAd();
    }
}

void PanelRewardVideoControl::PressClose() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (GameObject* o = gameObject()) o->SetActive(false);
}

}  // namespace td
