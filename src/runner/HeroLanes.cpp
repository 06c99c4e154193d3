// Lanes: the left and right gestures, the lane-change movement, the queued
// gesture and the tutorial's gesture steps.
//
// Lane n stands at x = moveLeftRight * n. A fresh swipe may head past the
// outer lane in an ordinary run (the track's side walls stop it there); a
// queued one never does, and neither does any during the tutorial, the bonus
// road or a flight.
#include <cmath>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "runner/HeroController.h"

namespace td {

namespace {

// The guide state is text, and the exact value "YES" alone counts as a running tutorial; "NO" or
// an empty string reads as not running.
bool TutorialRuns() { return Modules::gameGuide == "YES"; }

}  // namespace

// ---------------------------------------------------------------- gestures

void HeroController::MoveLeft(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // A swipe that comes while a move is still going on is not carried out now. With checkMoreMove
    // set it is parked in addMoreMove (1 left, 2 right, 3 up, 4 down) for AutoControlLast; without
    // it the swipe is dropped. There is one slot, so a later gesture replaces an earlier one.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // In lane -1 a left swipe would aim at lane -2; in these three modes it ends here, before the
    // sound, the clip and the tutorial step.
    if (numberLaneOld < 0 && (TutorialRuns() || Modules::useBonus || FlightActive())) return;
    // Takes effect only at tutorial step 0. The text and arrow it puts up belong to the next
    // gesture, the right swipe, not to the one just made.
    StepGuide(0, 1, "playSwipeRight", false, {0, 0, 180});
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(true);
    // A turn clip would replace the clip of a jump or fall still under way, so in the air the
    // runner only shifts sideways. A flight may turn although its jump is not marked done.
    if ((doneJumpHero || FlightActive()) && !checkFalling) PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld > 0 && (TutorialRuns() || Modules::useBonus || FlightActive())) return;
    StepGuide(1, 2, "playSwipeUp", false, {0, 0, 270});
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(false);
    if ((doneJumpHero || FlightActive()) && !checkFalling) PlaySideClip(false);
}

// Picks the turn clip that matches the running style and hands CallAniNew the matching move state.
// typeAniRun itself is only read here, so it still names the style to go back to after the turn.
void HeroController::PlaySideClip(bool left) {
    const ClipField* clip = nullptr;
    TypeAniRun state = TypeAniRun::none;
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            clip = left ? &aniLeftNormal : &aniRightNormal;
            state = left ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight;
            break;
        case TypeAniRun::runMagnet:
            clip = left ? &aniLeftMagnet : &aniRightMagnet;
            state = left ? TypeAniRun::moveMagnetLeft : TypeAniRun::moveMagnetRight;
            break;
        case TypeAniRun::runSkis:
            clip = left ? &aniLeftSkis : &aniRightSkis;
            state = left ? TypeAniRun::moveSkisLeft : TypeAniRun::moveSkisRight;
            break;
        case TypeAniRun::runSkisMagnet:
            clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
            state = left ? TypeAniRun::moveSkisMagnetLeft : TypeAniRun::moveSkisMagnetRight;
            break;
        case TypeAniRun::runRocket:
            clip = left ? &aniLeftRocket : &aniRightRocket;
            state = left ? TypeAniRun::moveRocketLeft : TypeAniRun::moveRocketRight;
            break;
        case TypeAniRun::runRocketMagnet:
            clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
            state = left ? TypeAniRun::moveRocketMagnetLeft : TypeAniRun::moveRocketMagnetRight;
            break;
        case TypeAniRun::runCable:
            clip = left ? &aniLeftCable : &aniRightCable;
            state = left ? TypeAniRun::moveCableLeft : TypeAniRun::moveCableRight;
            break;
        case TypeAniRun::runCableMagnet:
            clip = left ? &aniLeftCableMagnet : &aniRightCableMagnet;
            state = left ? TypeAniRun::moveCableMagnetLeft : TypeAniRun::moveCableMagnetRight;
            break;
        default:
            return;  // the trampoline, the bonus road and the rest turn without a clip
    }
    CallAniNew(*clip, state, false, 0.75f, 0, -1);
}

// Goes through the link, which ConnectPowerUps points at UseSkisNow; while nothing is connected
// the call does nothing.
void HeroController::UseSkis() {
    if (Links::useSkis) Links::useSkis(*this);
}

// ---------------------------------------------------------------- lane change

void HeroController::MoveHero(bool moveLeft) {
    // 1 stands for a wall that refuses moves to the left, 2 for one that refuses moves to the
    // right. A refusal returns before any movement state or the queue is touched; only the target
    // lane is set back to the present one.
    if (handleJumpSkisWall != 0) {
        // Riding along a wall: a move into it is refused, one away from it goes.
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    oldPointBefore = LanePoint(numberLaneOld);
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    // The direction of travel along x, which RunMoveHero needs to tell arrival: from lane 0 to
    // lane -1 it is -1, from -1 to 0 it is 1.
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    doneMoveLeftRight = false;
    mesStartMove = true;
    stopMoveLeftRight = false;
    // Without this the gesture that has just started would still be queued and would run a second
    // time on arrival.
    addMoreMove = 0;
}

void HeroController::RunMoveHero() {
    // The balloon and the bonus road take the runner where they want it.
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
        mesStartMove = false;
    if (stopMoveLeftRight || !mesStartMove) return;
    const Vec3 target = LanePoint(numberLaneNew);
    const Vec3 now = MoveTowards(transform().position(), target, speedMove * Time::deltaTime());
    transform().SetPosition(now);
    // The product stays positive while the target lies ahead. With lanes 2 apart and a move from
    // lane 0 to -1, at x = -0.5 it is (-2 + 0.5) * -1 = 1.5 and the move goes on; at x = -2 it is
    // 0 and the move ends. A runner already past the target gives a negative value and ends it
    // too.
    if ((target.x - now.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // This flag and numberLaneOld must both be up to date before AutoControlLast runs. With the
    // flag still false a queued swipe would only queue itself again, and with the old lane number
    // it would count from the lane just left.
    doneMoveLeftRight = true;
    mesStartMove = false;
    const Vec3 p = LanePoint(numberLaneNew);
    transform().SetPosition(p);
    numberLaneOld = numberLaneNew;
    oldPointBefore = p;
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

void HeroController::AutoControlLast() {
    if (Modules::statusGame != StatusGame::play) return;
    // The move that starts clears the queue; a refused one queues itself again.
    switch (addMoreMove) {
        case 1:
            // Replays pass true, so a gesture that still cannot run goes back into the queue
            // instead of being lost.
            if (numberLaneOld != -1) MoveLeft(true);
            break;
        case 2:
            if (numberLaneOld != 1) MoveRight(true);
            break;
        case 3:
            MoveUp(true);
            break;
        case 4:
            MoveDown(true);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- tutorial

void HeroController::StepGuide(int fromStep, int toStep, const char* textKey, bool hideArrow, Vec3 arrowAngles) {
    // A gesture made out of turn changes nothing, and repeating one already taught does not move
    // the tutorial on again.
    if (!TutorialRuns() || Modules::stepGuide != fromStep) return;
    // The step moves on before the panel is looked up, so the tutorial advances even when there is
    // no panel to write on.
    Modules::stepGuide = toStep;
    GameObject* panel = Modules::panelGameGuide.Get();
    if (!panel) return;
    if (Transform* text = panel->transform().Find("TextGuide")) {
        Label* label = text->gameObject()->GetComponent<Label>();
        std::string words = Links::languageText ? Links::languageText(textKey) : std::string{};
        // With no language service or no text for the key, the label keeps its previous words
        // instead of going blank.
        if (label && !words.empty()) label->SetText(std::move(words));
    }
    if (Transform* arrow = panel->transform().Find("ArrowGuide")) {
        if (hideArrow) {
            arrow->gameObject()->SetActive(false);
        } else {
            arrow->SetLocalEulerAngles(arrowAngles);
        }
    }
}

}  // namespace td
