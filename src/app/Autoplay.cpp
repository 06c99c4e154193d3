// The autoplay bot: its life and its frame. Each frame it reads the run
// (AutoplayStats.cpp), then the dialogs and pages take the finger first
// (AutoplayPages.cpp); in a run it looks down the lanes (AutoplayEyes.cpp)
// and plays (AutoplayPlay.cpp).
#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include "app/AutoplayRules.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "services/AdOverlay.h"

namespace td {

using namespace autoplay;

// ---------------------------------------------------------------- life

Autoplay::Autoplay() {
    seen_.reserve(256);
    for (auto& l : lanes_) l.reserve(64);
    lastSeen_.reserve(256);
    nowSeen_.reserve(256);
    known_.reserve(64);
    knownNow_.reserve(64);
    runs_.reserve(64);
    StateDump::AddSection("autoplay", [this] { return nlohmann::json{{"autoplay", DumpJson()}}; });
}

Autoplay::~Autoplay() { StateDump::RemoveSection("autoplay"); }

int Autoplay::completedRuns() const {
    int n = 0;
    for (const AutoplayRun& r : runs_) n += r.finished ? 1 : 0;
    return n;
}

void Autoplay::Finish() {
    if (inRun_) EndRun(false);
}

// ---------------------------------------------------------------- one frame

void Autoplay::Step(Engine& engine, GestureSynth& gestures, double frameTime) {
    ReadRunState(frameTime);
    shown_.read = drawn_.read = false;
    if (actionCooldownFrames_ > 0) --actionCooldownFrames_;

    const StatusGame status = Modules::statusGame;
    HeroController* hero = Runner();
    // An ad over everything takes every touch: its close button, tapped
    // as soon as the screen shows it.
    if (const AdOverlay* ad = AdOverlay::Instance(); ad && ad->Showing()) {
        Vec2 at{};
        reaction_ += frameTime;
        if (gestures.Idle() && reaction_ >= kReaction && TapTarget("ButtonAdClose", {}, at)) {
            gestures.Tap(at);
            ++decisions_[5];
            reaction_ = 0;
        }
        return;
    }
    // A dialog over the game takes the finger first.
    if (Shown(Modules::mesSaveMeBox) || Shown(Modules::mesNotEnoughKey) || Shown(Modules::bonusFirstBox)) {
        // A tired player lets the second-chance offer run out.
        if (!(Tired() && Shown(Modules::mesSaveMeBox))) Dialogs(gestures, frameTime);
        return;
    }
    if (status == StatusGame::menu) {
        Menu(gestures, frameTime);
        return;
    }
    if (status == StatusGame::over && ResultPages(engine, gestures, frameTime)) return;
    reaction_ = 0;
    if (!hero || engine.clock().timeScale == 0) return;
    if (Tired()) return;
    if (status == StatusGame::play || status == StatusGame::bonusEffect) {
        Look(*hero, frameTime);
        Play(*hero, gestures, frameTime);
    }
}

}  // namespace td
