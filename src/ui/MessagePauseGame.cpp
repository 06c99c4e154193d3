#include "ui/MessagePauseGame.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/UpdateCountTime.h"

namespace td {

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

namespace {

void GoHome(GameObject* dialog) {
    BankRunAndGoHome();
    if (dialog) dialog->SetActive(false);
    Modules::autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}

}  // namespace

// ---------------------------------------------------------------- pause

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
    Time::SetTimeScale(1);
    GoHome(gameObject());
}

// ---------------------------------------------------------------- resume count-down

void MessageTimeCount::VisitReferences(ReferenceVisitor& v) {
    v(effectTimeShow);
    v(textStartIn.object);
}

void MessageTimeCount::StartCount() {
    run::SetLanguageText(textStartIn, "playStartIn");
    GameObject* templ = effectTimeShow.Get();
    if (!templ) {
        TD_LOG_WARN("dialog", "the count-down has no number to show; the game goes on at once");
        Time::SetTimeScale(1);
        gameObject()->SetActive(false);
        return;
    }
    GameObject* number = gameObject()->world().Instantiate(templ, &transform());
    number->transform().SetLocalPosition(pointShow);
    number->transform().SetLocalRotation(Quat{});
    if (auto* rect = number->GetComponent<UIRect>()) rect->anchoredPosition = {pointShow.x, pointShow.y};
    if (auto* count = number->GetComponent<UpdateCountTime>()) {
        count->parentMe = gameObject();
        count->timeBegin = numberBegin;
    }
    number->MarkPrefab(false);
    number->SetActive(true);
}

// ---------------------------------------------------------------- online result

void MessageResultOnline::ShowMessageBox() { run::SetLanguageText(textButOkay, "playBonusButton"); }

void MessageResultOnline::ButtonOkayClick() { GoHome(gameObject()); }

// ---------------------------------------------------------------- rooms

void MessageRoom::VisitReferences(ReferenceVisitor& v) {
    v(textTitleMessage);
    v(nameCompetitor);
    v(butKick);
    v(butStart);
}

void MessageRoom::ButtonKick() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void MessageRoom::ButtonClose() {
    // A close that left the dialog standing would trap the player in it.
    run::FireTrigger(gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void ButtonRoom::ClickButton() {
    GameObject* receiver = networkManagerBox.Get();
    if (!receiver) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Links::joinRoom)
        Links::joinRoom(*receiver, nameRoom);
    else
        TD_LOG_INFO("dialog", "join request for room '%s' (no receiver)", nameRoom.c_str());
}

}  // namespace td
