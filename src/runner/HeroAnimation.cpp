// The runner's clips: the one playback operation every action uses, the
// running clip of each style, the return to running when an action clip has
// finished, and the menu poses the pages play.
#include <cassert>

#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"

namespace td {

namespace {

// Both ends count. The result rests on the numeric order of TypeAniRun, so a value inserted
// between two bounds joins that group.
bool InRange(TypeAniRun s, TypeAniRun lo, TypeAniRun hi) { return ToInt(s) >= ToInt(lo) && ToInt(s) <= ToInt(hi); }

bool IsBalloonClip(TypeAniRun s) {
    return s == TypeAniRun::balloonUp || s == TypeAniRun::balloonDriver || s == TypeAniRun::balloonDown;
}

// The clip's state on the player, or nullptr (with a note) when the
// character was authored without it.
AnimationState* StateFor(Animation* player, const ClipField& field, std::string& name) {
    // An empty field is skipped silently; only a named clip missing from the player is logged. The
    // picked name goes back to the caller so that Play starts the clip whose state was just set.
    if (!player || field.empty()) return nullptr;
    name = field.Pick();
    AnimationState* s = player->GetState(name);
    if (!s) TD_LOG_DEBUG("runner", "no clip '%s' on the character", name.c_str());
    return s;
}

}  // namespace

void HeroController::CallAniNew(const ClipField& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    // The balloon's trip is carried by its own clips, each one's end moving it
    // on (the pick-up's starts the rise, the landing's returns to running),
    // and the landing waits for the ride's clip. A power-up taken or ending
    // on the way changes the running style only: the landing plays it. Any
    // other clip now would strand the runner in the air for good.
    if (Modules::statusGame == StatusGame::flyScene && !IsBalloonClip(typeAni)) return;
    std::string name;
    AnimationState* state = StateFor(player(), aniClip, name);
    if (!state) return;  // the state stays, the clip playing goes on
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1 && maxSpeed < speed) speed = maxSpeed;
    state->time = 0;
    state->speed = speed;
    state->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    player()->Play(name);
}

// Unlike CallAniNew, this leaves mesAniRunNow and the clip's time alone and takes the speed as
// given, without numSpeedAni.
float HeroController::CallAniMenu(const ClipField& aniClip, float speedAni, bool loopAni) {
    std::string name;
    AnimationState* state = StateFor(player(), aniClip, name);
    if (!state) return 0;
    assert(speedAni > 0);
    state->speed = speedAni;
    state->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    player()->Play(name);
    // A 2 second clip at speed 0.5 takes 4 seconds.
    return speedAni > 0 ? state->length() / speedAni : 0.0f;
}

bool HeroController::CheckAniRunBasic() const {
    return InRange(mesAniRunNow, TypeAniRun::runNormal, TypeAniRun::runJumper);
}

// False from jumpNormal to fallJumper. OnCollisionEnter sets mesAniRunNow to none on most
// contacts, which lifts the hold.
bool HeroController::CheckAniAllowReturnRun() const {
    return !InRange(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::fallJumper);
}

// Returns a reference, so the empty fallback must be static. CallAniNew ignores an empty clip.
const ClipField& HeroController::RunClipOf(TypeAniRun style) const {
    static const ClipField kNone;
    switch (style) {
        case TypeAniRun::runNormal:
            return aniRunNormal;
        case TypeAniRun::runMagnet:
            return aniRunMagnet;
        case TypeAniRun::runSkis:
            return aniRunSkis;
        case TypeAniRun::runSkisMagnet:
            return aniRunSkisMagnet;
        case TypeAniRun::runRocket:
            return aniRunRocket;
        case TypeAniRun::runRocketMagnet:
            return aniRunRocketMagnet;
        case TypeAniRun::runCable:
            return aniRunCable;
        case TypeAniRun::runCableMagnet:
            return aniRunCableMagnet;
        case TypeAniRun::runJumper:
            return aniRunJumper;
        default:
            return kNone;
    }
}

void HeroController::PlayRunStyle() {
    // A style outside the run range leaves the current clip going.
    if (!InRange(typeAniRun, TypeAniRun::runNormal, TypeAniRun::runJumper)) return;
    CallAniNew(RunClipOf(typeAniRun), typeAniRun, true, 1 + Modules::moreSpeedAni, 0, Modules::maxSpeedAni);
}

void HeroController::ReturnRunBasic() {
    Animation* a = player();
    const bool playing = a && a->isPlaying();
    const StatusGame status = Modules::statusGame;

    if (status == StatusGame::flyScene && !playing) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            // Landed: back to running, and then to the running style.
            Modules::SetStatusGame(StatusGame::play);
            SetReturnRunBasic(true);
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, Modules::maxSpeedAni);
            FlyBalloon();
        }
    }
    if (status == StatusGame::over && statusHero == StatusHero::fallB && !playing) ShowPanelCrack();
    if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && !playing) SetReturnRunBasic(true);
}

// ReturnRunBasic passes true when a clip ends; a landing passes false, which skips the held-pose
// check.
void HeroController::SetReturnRunBasic(bool autoReturn) {
    if (ResetDown(true, true)) return;  // the roll ended over a drop: the fall clip has it
    if (overBonusRoad) return;
    // A finished jump or fall holds its last pose until the landing.
    if (autoReturn && !CheckAniAllowReturnRun()) return;

    // The board-calling clip has ended: the slowdown is lifted here, and this path returns without
    // AutoControlLast.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet || typeAniRun == TypeAniRun::runSkis) PlayRunStyle();
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    PlayRunStyle();
    // The board object in skisHide is shown again for the two hoverboard styles only.
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) {
        if (GameObject* board = skisHide.Get()) board->SetActive(true);
    }
    statusHero = StatusHero::run;
    AutoControlLast();
}

}  // namespace td
