// The autoplay bot on the pages and dialogs: it taps what a player would
// tap, at the centre of the button as it is laid out on screen.
#include "app/Autoplay.h"
#include "app/AutoplayRules.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UIRect.h"
#include "ui/ButtonItemBuy.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"

namespace td {

using namespace autoplay;

// ---------------------------------------------------------------- dialogs and the menu

void Autoplay::Dialogs(GestureSynth& gestures, double frameTime) {
    if (!gestures.Idle()) return;
    reaction_ += frameTime;
    if (reaction_ < kReaction) return;
    Vec2 at{};
    if (Shown(Modules::mesSaveMeBox)) {
        GameObject* box = Modules::mesSaveMeBox.Get();
        const MessageSaveMe* offer = box ? box->GetComponent<MessageSaveMe>() : nullptr;
        // Keys enough: buy the second chance. Otherwise the offer runs out.
        if (offer && offer->mesShow && Modules::totalKey >= Modules::SaveMePrice() &&
            ButtonCentre(Modules::mesSaveMeBox, "ButtonSaveMe", at)) {
            gestures.Tap(at);
            ++decisions_[5];
            reaction_ = -1.0;
        }
        return;
    }
    if (Shown(Modules::mesNotEnoughKey) && ButtonCentre(Modules::mesNotEnoughKey, "ButtonCancel", at)) {
        gestures.Tap(at);
        ++decisions_[5];
        reaction_ = -1.0;
        return;
    }
    if (Shown(Modules::bonusFirstBox) && ButtonCentre(Modules::bonusFirstBox, "ButtonBonusFirst", at)) {
        gestures.Tap(at);
        ++decisions_[5];
        reaction_ = -1.0;
    }
}

bool Autoplay::ResultPages(Engine& engine, GestureSynth& gestures, double frameTime) {
    // After a run: the high score and the mystery boxes go on at a tap
    // anywhere; the rankings page goes home to the menu, where the next run
    // starts.
    const bool tapAnywhere = Shown(Modules::containHighScore) || Shown(Modules::containOpenBox);
    Vec2 home{};
    const bool rankings = !tapAnywhere && ButtonCentre(Modules::containAchievement, "ButtonGoHome", home);
    if (!tapAnywhere && !rankings) return false;
    if (!gestures.Idle()) return true;
    reaction_ += frameTime;
    if (reaction_ < kMenuPause) return true;
    const Input& in = engine.input();
    gestures.Tap(rankings ? home : Vec2{in.screenWidth() * 0.5f, in.screenHeight() * 0.5f});
    ++decisions_[5];
    reaction_ = 0;
    return true;
}

void Autoplay::Menu(Engine& engine, GestureSynth& gestures, double frameTime) {
    PageMainGame* page = PageMainGame::Main();
    if (!page || !Shown(page->containUIMenu) || !gestures.Idle()) {
        reaction_ = 0;
        return;
    }
    reaction_ += frameTime;
    if (reaction_ < kMenuPause) return;
    // Tap to play, in the middle of the screen.
    const Input& in = engine.input();
    gestures.Tap({in.screenWidth() * 0.5f, in.screenHeight() * 0.5f});
    ++decisions_[5];
    reaction_ = kMenuPause - kMenuRetry;
}

}  // namespace td

namespace td::autoplay {

// The screen centre of a named button under a dialog, or false while it is
// not laid out on screen.
bool ButtonCentre(ObjectHandle dialog, const char* name, Vec2& at) {
    GameObject* root = dialog.Get();
    if (!root || !root->activeInHierarchy()) return false;
    Transform* t = root->transform().FindDeep(name);
    if (!t || !t->gameObject()->activeInHierarchy()) return false;
    const UIRect* rect = t->gameObject()->GetComponent<UIRect>();
    if (!rect) return false;
    const Rect2 r = rect->ScreenBounds();
    if (r.IsEmpty()) return false;
    at = r.center();
    return true;
}

// The in-run item button of a kind ("headStart"), on screen.
bool ItemButtonCentre(const char* code, Vec2& at) {
    GameObject* holder = Modules::containButtonBuy.Get();
    if (!holder || !holder->activeInHierarchy()) return false;
    Transform& t = holder->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        const ButtonItemBuy* button = child->GetComponentInChildren<ButtonItemBuy>();
        if (!button || button->codeItem != code || !button->gameObject()->activeInHierarchy()) continue;
        const UIRect* rect = button->gameObject()->GetComponent<UIRect>();
        if (!rect || rect->ScreenBounds().IsEmpty()) continue;
        at = rect->ScreenBounds().center();
        return true;
    }
    return false;
}

}  // namespace td::autoplay
