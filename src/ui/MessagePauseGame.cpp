/*
 * Stops the game while the dialog is up and offers two ways out. ShowMessageBox sets the time
 * scale to 0; ButtonCloseClick starts the resume count-down, while ButtonHomeClick restores the
 * speed at once, banks the run and resets the game.
 */
#include "ui/MessagePauseGame.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/MessageTimeCount.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/UpdateCountTime.h"

namespace td {

// Adds the run's results to the totals; the reset is left to LeaveRunFrom. coinPlayer is not
// cleared here, so call this once per run: a second call would add the same coins again.
void BankRunAndGoHome() {
    if (Links::checkShowAds) Links::checkShowAds();
    Modules::UpdateIndexRunTerrain();
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
}

void LeaveRunFrom(GameObject* dialog) {
    // Banked before the reset, while the run's score and coins can still be read.
    BankRunAndGoHome();
    if (dialog) dialog->SetActive(false);
    Modules::autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}

void MessagePauseGame::VisitReferences(ReferenceVisitor& v) {
    v(countTimeResume);
    v(effectCount);
    v(butShareVideo);
    v(textSetting.object);
    v(textGoHome.object);
    v(textButUpVideo.object);
}

void MessagePauseGame::UpdateLanguages() {
    run::SetLanguageText(textSetting, "playSetting");
    run::SetLanguageText(textGoHome, "playGoHome");
    run::SetLanguageText(textButUpVideo, "menuUpVideo");
}

void MessagePauseGame::ShowMessageBox() {
    if (Links::setStatusButShareVideo) Links::setStatusButShareVideo(butShareVideo);
    UpdateLanguages();
    Time::SetTimeScale(0);
    shownFrame_ = Time::frameCount();
}

void MessagePauseGame::Update() {
    // Skips the frame the dialog opened in, so a back press that opened it does not close it
    // again.
    if (Time::frameCount() == shownFrame_) return;
    if (BackKeyPressed() && gameObject()->activeInHierarchy()) ButtonCloseClick();
}

void MessagePauseGame::ButtonCloseClick() {
    // A second press while the count-down runs would start a second one.
    if (run::IsActive(countTimeResume)) return;
    run::FireTrigger(gameObject(), "TriClose");
    run::SetActive(countTimeResume, true);
    if (GameObject* count = countTimeResume.Get()) {
        if (auto* timer = count->GetComponent<MessageTimeCount>()) {
            timer->effectTimeShow = effectCount;
            timer->StartCount();
        }
    } else {
        // Without a count-down there is nothing to wait for.
        Time::SetTimeScale(1);
    }
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
    // No count-down runs on this way out, so the speed that ShowMessageBox set to 0 is restored
    // here.
    Time::SetTimeScale(1);
    LeaveRunFrom(gameObject());
}

}  // namespace td
