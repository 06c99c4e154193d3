// What the autoplay bot knows of the game, as a player would: the track's
// measures and pace, the finger's reach, and small readings of the run's
// state; shared by the bot's eyes (AutoplayEyes.cpp), judgement
// (AutoplayPlay.cpp), page navigation (AutoplayPages.cpp) and run book
// (AutoplayStats.cpp).
#pragma once

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"

namespace td::autoplay {

// ---- reading the track
inline constexpr float kLaneWidth = 5.0f;
inline constexpr float kLaneSlack = 2.5f;    // an obstacle's centre this far across still stands in the lane
inline constexpr float kTrackEdge = 6.5f;    // beyond: the side walls, never in a lane
inline constexpr float kLookAhead = 100.0f;  // what the fog lets a player see coming, and some
inline constexpr float kLookBehind = -1.5f;  // obstacles alongside still block a lane change
inline constexpr float kItemsAhead = 60.0f;
inline constexpr float kRunnerHalfDepth = 0.5f;
// A boss shot hits when it passes this close across the runner's middle
// (half the runner's width and the shot's radius), with some room.
inline constexpr float kShotReach = 2.0f;
inline constexpr float kShotRadius = 0.45f;
inline constexpr float kShotSpeed = 30.0f;
inline constexpr float kShotWatch = 0.7f;  // a shot nearer than this in time is dodged now
inline constexpr float kRunnerHeight = 2.0f;
inline constexpr float kJumpClears = 2.2f;  // the feet's height for most of a jump
inline constexpr float kRollTop = 1.0f;     // the top of a rolling runner
// Heights against the runner's ground (content: low barriers end at 1,
// high ones start at 1.4, trains stand 3.6).
inline constexpr float kBelowFeet = 0.35f;
inline constexpr float kJumpable = 1.3f;
inline constexpr float kRollable = 1.15f;
// A ramp's face tilts up toward the runner.
inline constexpr float kSlopedNormalY = 0.3f;
// Coupled trains and a ramp's own body start within this of where the last ended.
inline constexpr float kCoupling = 1.5f;
inline constexpr float kMinTrackSpeed = 10.0f;  // the intro stands still; timing never divides by nothing

// ---- timing, seconds (the moves themselves come from the runner's tuning)
inline constexpr float kJumpLead = 0.17f;      // feet clear a low barrier from about 0.1 s into a jump
inline constexpr float kRollLead = 0.12f;      // the roll squashes the runner at once and lasts 0.7 s
inline constexpr float kLaneMove = 0.22f;      // one lane at 25 units a second, and a little
inline constexpr float kDodgeHorizon = 1.4f;   // a solid obstacle nearer than this is dodged now
inline constexpr float kBoardHorizon = 0.45f;  // nowhere to go: the board takes the crash
inline constexpr float kClearCap = 3.0f;
inline constexpr float kLaneHysteresis = 4.0f;
inline constexpr double kReaction = 0.45;  // a player's pause before tapping a dialog
inline constexpr double kMenuPause = 0.6;
inline constexpr double kMenuRetry = 3.0;
inline constexpr double kTutorialPause = 0.8;

// ---- the finger, in reference pixels of the 480 x 800 screen
inline constexpr float kFlickLength = 100.0f;  // the game asks for about 50
// Flicks start at different spots, more than the double tap's 10 pixels
// apart and away from the centre where the double tap lands, so that two
// quick flicks never read as a double tap.
inline constexpr Vec2 kFlickStarts[] = {{-60, -40}, {60, -40}, {0, -100}, {-60, 40}, {60, 40}, {0, -160}};

inline HeroController* Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

inline bool Flying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

inline bool Tutorial() { return Modules::gameGuide == "YES"; }

inline bool Shown(ObjectHandle h) {
    GameObject* o = h.Get();
    return o && o->activeInHierarchy();
}

inline int LaneOf(float x) {
    const int lane = static_cast<int>(std::lround(x / kLaneWidth));
    return std::clamp(lane, -1, 1);
}

inline float PrizeValue(TypeItems k) {
    switch (k) {
        case TypeItems::key:
            return 25;
        case TypeItems::sneaker:
        case TypeItems::magnet:
        case TypeItems::jetpack:
        case TypeItems::trampoline:
        case TypeItems::xpoint:
        case TypeItems::hoverboard:
        case TypeItems::scoreBooster:
        case TypeItems::headStart:
        case TypeItems::hoverbike:
        case TypeItems::balloon:
        case TypeItems::mysteryBox:
        case TypeItems::roadBonus:
            return 12;
        case TypeItems::missions:
        case TypeItems::challenge:
        case TypeItems::boxBonus:
            return 4;
        default:
            return 0;
    }
}

// The flags whose rise means a power-up started, in a fixed order.
inline bool FlagOf(int i) {
    switch (i) {
        case 0:
            return Modules::useSkis;
        case 1:
            return Modules::usePower;
        case 2:
            return Modules::useMagnet;
        case 3:
            return Modules::useRocket;
        case 4:
            return Modules::useJumper;
        case 5:
            return Modules::useXPoint;
        case 6:
            return Modules::useCable;
        case 7:
            return Modules::useBonus;
        default:
            return Modules::statusGame == StatusGame::flyScene;  // the balloon
    }
}

inline CrashKind CrashOf(const HeroController* hero, bool shot) {
    if (shot) return CrashKind::Shot;
    if (!hero) return CrashKind::Fell;
    switch (hero->mesAniRunNow) {
        case TypeAniRun::dieFront:
            return CrashKind::Front;
        case TypeAniRun::dieBack:
            return CrashKind::Back;
        case TypeAniRun::dieBackScene:
            return CrashKind::Side;
        case TypeAniRun::dieCatch:
            return CrashKind::Caught;
        default:
            break;
    }
    switch (hero->statusHero) {
        case StatusHero::fallC:
            return CrashKind::Caught;
        case StatusHero::fallB:
            return CrashKind::Side;
        default:
            return CrashKind::Front;
    }
}

inline bool Playing(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect;
}

}  // namespace td::autoplay
