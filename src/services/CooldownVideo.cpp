/*
 * Runs a rewarded-video dialog whose button works only after a cooldown. The elapsed time is not
 * counted in memory: each refresh takes it from the stored time and the current reward clock.
 * Opening the dialog starts a refresh once a second, and closing it stops that. A derived class
 * supplies the save key, texts and reward through Which().
 */
#include "services/CooldownVideo.h"

#include <algorithm>

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "services/AdServiceController.h"
#include "ui/DailyRewards.h"
#include "ui/RunSupport.h"

namespace td {

void CooldownVideo::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle* h : {&runProgress.object, &textNumMenu.object, &messageBox, &textTitle.object, &textInfo.object,
                            &textStatus.object})
        v(*h);
}

void CooldownVideo::ShowMessageBox() {
    const Kind k = Which();
    run::SetLanguageText(textTitle, k.titleKey);
    run::SetLanguageText(textInfo, k.noteKey, true);
    const Image* bar = runProgress.Get();
    run::SetLanguageText(textStatus, bar && bar->fillAmount >= 1 ? "menuClickView" : "menuPleaseWait");
    // Dropping a refresh still scheduled from an earlier opening leaves one repeating call, not
    // two.
    CancelInvoke("UpdateTime");
    UpdateTime();
    InvokeRepeating("UpdateTime", 1, 1, [this] { UpdateTime(); });
}

void CooldownVideo::UpdateTime() {
    const Kind k = Which();
    const LocalDateTime now = RewardNow();
    const long long elapsed = now.TotalSeconds() - Modules::LoadOldDateTime(k.savePrefix).TotalSeconds();
    if (elapsed < 0) {
        // The device clock reads earlier than the stored time.
        Modules::SaveNewDateTime(k.savePrefix);
        ButtonCloseClick();
        return;
    }
    // max keeps the divisor at 1 or more if the cooldown is set to zero. With a cooldown of 15, 6
    // seconds elapsed gives 0.4 and 15 or more gives a full bar.
    float r = static_cast<float>(elapsed) / static_cast<float>(std::max(1, secondsCooldown));
    if (r >= 1) {
        allowClick = true;
        r = 1;
        run::SetLanguageText(textStatus, "menuClickView");
    } else {
        allowClick = false;
        run::SetLanguageText(textStatus, "menuPleaseWait");
    }
    if (Image* bar = runProgress.Get()) bar->fillAmount = r;
}

void CooldownVideo::ButtonViewAdsClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!allowClick) return;
    const Kind k = Which();
    // The cooldown starts when the video is asked for, whether or not it is then shown or
    // finished.
    Modules::SaveNewDateTime(k.savePrefix);
    Modules::itemBonusViewAds = k.itemBonus;
    allowClick = false;
    if (AdServiceController* ads = AdServiceController::Instance()) {
        ads->current_TYPE_REWARD_VIDEO = k.reward;
        ads->ShowRewardedAd();
    }
    // Redraws the bar from the time just saved instead of waiting for the next one-second refresh.
    UpdateTime();
}

void CooldownVideo::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    CancelInvoke("UpdateTime");
    run::FireTrigger(messageBox, "TriClose");
}

void CooldownVideo::CallReward(int obj) {
    if (obj != 1) return;
    Modules::itemBonusViewAds = Which().itemBonus;
    RewardKeysSkis();
}

}  // namespace td
