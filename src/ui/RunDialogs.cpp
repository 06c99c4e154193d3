/*
 * Opens the dialogs of the menu and the run, and turns the back key into the pause or settings
 * dialog. The static handles say which boxes to open; with an empty one the open does nothing.
 * PageBackKey and ShowRateBox ask CheckNoMessageShow first, so they do not stack a dialog on one
 * already showing, while the button methods skip that check.
 */
#include "ui/RunDialogs.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "ui/MessageListLanguage.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageRate.h"
#include "ui/MessageResultOnline.h"
#include "ui/MessageSetting.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"

namespace td {

ObjectHandle RunDialogs::mesPauseGame;
ObjectHandle RunDialogs::mesCountTime;
ObjectHandle RunDialogs::mesSetting;
ObjectHandle RunDialogs::listLanguageBox;
ObjectHandle RunDialogs::roomBox;

bool BackKeyPressed() {
    Engine* e = Engine::Current();
    return e && e->input().GetKeyDown(Key::Back);
}

namespace {

// Null means there is no box, or the box has no T; in the second case it has already been
// activated and triggered.
template <class T>
T* Open(ObjectHandle box) {
    GameObject* o = box.Get();
    if (!o) return nullptr;
    o->SetActive(true);
    run::FireTrigger(box, "TriOpen");
    return o->GetComponent<T>();
}

}  // namespace

bool RunDialogs::ButtonPauseGameClick() {
    if (Modules::startViewOnline || Modules::statusGame != StatusGame::play) return false;
    // A time scale of 0 means the game is already stopped, so a second pause is refused.
    if (run::IsActive(mesPauseGame) || Time::timeScale() == 0) return false;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MessagePauseGame* pause = Open<MessagePauseGame>(mesPauseGame);
    if (!pause) return false;
    pause->ShowMessageBox();
    return true;
}

void RunDialogs::ButtonSettingClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    GameObject* o = mesSetting.Get();
    if (!o) return;
    o->SetActive(true);
    if (auto* setting = o->GetComponent<MessageSetting>()) setting->StartShowMessage();
    run::FireTrigger(mesSetting, "TriOpen");
}

void RunDialogs::ButtonRateClick() {
    PageMainGame* page = PageMainGame::Main();
    if (!page) return;
    GameObject* o = page->rateBox.Get();
    if (!o) return;
    if (auto* rate = o->GetComponent<MessageRate>()) rate->StartShowMessage();
    o->SetActive(true);
    run::FireTrigger(page->rateBox, "TriOpen");
}

void RunDialogs::ShowRateBox() {
    PageMainGame* page = PageMainGame::Main();
    // The menu status alone is not enough: another page may cover the menu, so both containers
    // must also be active up through their parents.
    if (!page || Modules::statusGame != StatusGame::menu) return;
    GameObject* main = Modules::containMainGame.Get();
    GameObject* menu = page->containUIMenu.Get();
    if (!main || !main->activeInHierarchy() || !menu || !menu->activeInHierarchy()) return;
    if (!CheckNoMessageShow()) return;
    ButtonRateClick();
}

void RunDialogs::ShowResultOnline() {
    if (auto* result = Open<MessageResultOnline>(Modules::resultOnlineBox)) result->ShowMessageBox();
}

bool RunDialogs::CheckNoMessageShow() {
    const PageMainGame* page = PageMainGame::Main();
    // A dialog missing from these lists does not block the back key or the rate box, so a new one
    // has to be added here. Without a main page, an empty handle stands in for its rate box.
    for (ObjectHandle h : {mesSetting, mesPauseGame, Modules::mesSaveMeBox, Modules::mesNotEnoughKey, listLanguageBox,
                           MessageListLanguage::sceneBox, mesCountTime, page ? page->rateBox : ObjectHandle{}, roomBox,
                           Modules::bonusFirstBox, Modules::resultOnlineBox})
        if (run::IsActive(h)) return false;
    if (page)
        for (ObjectHandle h : {page->shareFBBox, page->inviteFBBox, page->networkBox, page->findOpponentsBox})
            if (run::IsActive(h)) return false;
    return true;
}

void RunDialogs::PageBackKey() {
    // One open dialog is enough to leave the key press unused here; so is a status other than play
    // or menu.
    if (!BackKeyPressed() || !CheckNoMessageShow()) return;
    if (Modules::statusGame == StatusGame::play)
        ButtonPauseGameClick();
    else if (Modules::statusGame == StatusGame::menu)
        ButtonSettingClick();
}

void RunDialogs::Connect() {
    Links::showRateBox = [] { ShowRateBox(); };
    // Both refresh hooks work on the box the caller passes, not on the stored handles, and skip a
    // box without the component.
    Links::refreshSetting = [](GameObject& box) {
        if (auto* setting = box.GetComponent<MessageSetting>()) setting->StartShowMessage();
    };
    Links::refreshPause = [](GameObject& box) {
        if (auto* pause = box.GetComponent<MessagePauseGame>()) pause->UpdateLanguages();
    };
}

// Only the handles are emptied; the boxes themselves are neither closed nor destroyed.
void RunDialogs::Clear() { mesPauseGame = mesCountTime = mesSetting = listLanguageBox = roomBox = ObjectHandle{}; }

}  // namespace td
