// What the runner asks of the systems around it: the follow camera, the
// chaser, the pet and the boss, the power-ups, the end of the run and the
// language tables.
//
// Each link is empty until the system that owns it connects it (at start-up
// or when that system wakes); an empty link does nothing, and one that
// answers a question gives the answer written beside it. This is the only
// place the runner reaches those systems, so a new one is connected here
// and nowhere else.
#pragma once

#include <functional>
#include <string>

#include "core/GameEnums.h"

namespace td {

class GameObject;
class HeroController;

struct RunnerLinks {
    // ---- follow camera
    // Back to the camera's starting follow time.
    std::function<void()> resetTimeFollow;
    // A follow time of its own for the camera (jumps follow slowly).
    std::function<void(float timeFollow)> setTimeFollow;

    // ---- chaser
    // The chaser drops back one step (scheduled timeFarEnemy s after a restart).
    std::function<void()> updateFarEnemy;

    // ---- flying pet and boss (first steps of the runner's frame)
    std::function<void(HeroController&)> petFlyNearPlayer;
    // Advances the boss timer and moves the boss; only while playing.
    std::function<void(HeroController&)> runBoss;

    // ---- power-ups
    // The runner's own power-up code (HeroPowerUps.cpp, HeroFlights.cpp)
    // connects these when it starts, unless a test put its own in first:
    // the double tap's hoverboard, the roof check every 0.5 s of a run, and
    // leaving the bonus road (0 dropped off it, 1 crashed on it, 2 took its box).
    std::function<void(HeroController&)> useSkis;
    std::function<void(HeroController&)> checkCeintBlock;
    std::function<void(HeroController&, int typeAni)> setDownBonusRoad;

    // ---- item-use panels of the HUD
    // Closes every open panel of that power-up (it ends as the panel goes).
    std::function<void(TypeItems codeItem)> closeItemPanels;
    // The panel of that power-up is open and still counting. Empty: none is.
    std::function<bool(TypeItems codeItem)> flightPanelOpen;
    // The tutorial's display ends (hidden guide, mission panels shown).
    std::function<void()> removeGuide;

    // ---- missions and challenges
    // Pays and shows a reward (kind 0 coins, 1 keys, 2 hoverboards, 3 head
    // starts, 4 score boosters). Empty: nothing is paid.
    std::function<void(int indexBonus, const std::string& title, int valueBonus)> bonusMissionsChallenge;
    // The HUD panels of the mission and the challenge show their progress.
    std::function<void()> updateValueMissions;
    std::function<void()> updateValueChallenge;

    // ---- presentation
    // The height fog of the balloon flight comes on.
    std::function<void()> enableHeightFog;

    // A hoverboard save or a stumble at the chaser ends the board: every
    // use panel of that item closes (RemoveProgress), ending its power-up.
    std::function<void(HeroController&, TypeItems codeItem)> removeProgress;
    // The board's sparks on the side of the wall it rides along.
    std::function<void(GameObject& board, bool leftSide)> playSparksSkis;
    // The balloon touches down on `ground` (a contact from below in the
    // flying scene while the balloon is flown).
    std::function<void(HeroController&, GameObject& ground)> landBalloon;

    // ---- run lifecycle and interface
    // Banks the run and opens the next page (the status is already over).
    std::function<void()> handleGameOver;
    // The second-chance offer after a crash: opens it while the run is
    // still over and no duel is shown; true when it opened.
    std::function<bool()> openSaveMeBox;
    // Removes the blob shadow that follows a character.
    std::function<void(HeroController&)> removeShadow;
    // A text of the language tables in the current language, by key.
    // Empty link (or empty answer): labels keep their text.
    std::function<std::string(const std::string& key)> languageText;
};

}  // namespace td
