// The autoplay bot on the pages and dialogs: it taps what a player would
// tap, at the centre of the control as the screen showed it. What is on
// screen comes from the interface's list of visible, touchable elements
// (the source of the state dump's "ui" section), never from a page's own
// fields.
#include "app/Autoplay.h"
#include "app/AutoplayRules.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UISystem.h"

namespace td {

using namespace autoplay;

// ---------------------------------------------------------------- what the screen shows

namespace {

bool Within(const GameObject* o, const GameObject* page) {
    for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        if (o == page) return true;
    return false;
}

}  // namespace

const UIElementInfo* Autoplay::Find(Screen& screen, std::string_view name, ObjectHandle page, bool laidOut) {
    if (!screen.read) {
        screen.read = true;
        screen.elements.clear();
        if (UISystem* ui = UISystem::Current())
            screen.elements = laidOut ? ui->LaidOutElements() : ui->VisibleElements();
    }
    const GameObject* root = page.Get();
    if (!page.IsNull() && !root) return nullptr;
    for (const UIElementInfo& e : screen.elements)
        if (e.name == name && (!root || Within(e.object, root))) return &e;
    return nullptr;
}

const UIElementInfo* Autoplay::OnScreen(std::string_view name, ObjectHandle page) {
    return Find(shown_, name, page, false);
}

bool Autoplay::TapTarget(std::string_view name, ObjectHandle page, Vec2& at) {
    const UIElementInfo* e = Find(drawn_, name, page, true);
    if (!e || !e->interactable) return false;
    at = e->screenRect.center();
    return true;
}

// ---------------------------------------------------------------- dialogs and the menu

void Autoplay::Dialogs(GestureSynth& gestures, double frameTime) {
    if (!gestures.Idle()) return;
    reaction_ += frameTime;
    if (reaction_ < kReaction) return;
    Vec2 at{};
    if (Shown(Modules::mesSaveMeBox)) {
        // Keys enough (the dialog shows the price and the keys owned): buy
        // the second chance. Otherwise the offer runs out. After the tap the
        // dialog closes well within the pause before the next one.
        if (Modules::totalKey >= Modules::SaveMePrice() && TapTarget("ButtonSaveMe", Modules::mesSaveMeBox, at)) {
            gestures.Tap(at);
            ++decisions_[5];
            reaction_ = -1.0;
        }
        return;
    }
    if (Shown(Modules::mesNotEnoughKey) && TapTarget("ButtonCancel", Modules::mesNotEnoughKey, at)) {
        gestures.Tap(at);
        ++decisions_[5];
        reaction_ = -1.0;
        return;
    }
    if (Shown(Modules::bonusFirstBox) && TapTarget("ButtonBonusFirst", Modules::bonusFirstBox, at)) {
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
    const bool rankings = !tapAnywhere && TapTarget("ButtonGoHome", Modules::containAchievement, home);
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

void Autoplay::Menu(GestureSynth& gestures, double frameTime) {
    // The menu is up while its tap-to-play area is on screen.
    const UIElementInfo* play = OnScreen("PlayButton");
    if (!play || !gestures.Idle()) {
        reaction_ = 0;
        return;
    }
    reaction_ += frameTime;
    if (reaction_ < kMenuPause) return;
    // Tap to play: the area fills the screen, so this is its middle.
    gestures.Tap(play->screenRect.center());
    ++decisions_[5];
    reaction_ = kMenuPause - kMenuRetry;
}

void Autoplay::UseHeadStart(GestureSynth& gestures) {
    Vec2 at{};
    if (!TapTarget("ItemButton_headStart", {}, at)) return;
    gestures.Tap(at);
    ++decisions_[5];
    actionCooldownFrames_ = 2;
}

}  // namespace td
