// What the runner asks of the systems around it: the follow camera, the
// chaser, the pet and the boss, the power-ups, the obstacle contacts, the
// end of the run and the language tables.
//
// Each link is empty until the system that owns it connects it (at start-up
// or when that system wakes); an empty link does nothing, and one that
// answers a question gives the answer written beside it. This is the only
// place the runner reaches those systems, so a new one is connected here
// and nowhere else.
#pragma once

#include <functional>
#include <optional>
#include <string>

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
    // The double tap: the hoverboard, if allowed.
    std::function<void(HeroController&)> useSkis;
    // Every 0.5 s of a run: whether the head-start button is allowed under a roof.
    std::function<void(HeroController&)> checkCeintBlock;
    // Before a second chance: power-up models off, the multiplier bonus back.
    std::function<void(HeroController&)> resetItemUse;
    // The balloon: per-frame rise, and the flight's start after its pick-up clip.
    std::function<void(HeroController&)> runFlyBalloon;
    std::function<void(HeroController&)> flyBalloon;
    // Leaves the bonus road: 0 dropped off it, 1 crashed on it, 2 took its box.
    std::function<void(HeroController&, int typeAni)> setDownBonusRoad;
    // At the peak of the jump onto the bonus road: true while the runner is
    // held up there, false once the road is in place and the fall may go on.
    // Empty: the runner is not held.
    std::function<bool(HeroController&)> holdAtBonusPeak;
    // A jet-pack or cable-ride panel is still counting: the flight holds at
    // its peak. Empty: none is.
    std::function<bool()> flightPanelOpen;
    // A flight ends with the fall (setAni: play its fall clip).
    std::function<void(HeroController&, bool setAni)> removeJumperItem;
    std::function<void(HeroController&, bool setAni)> removeRocketItem;
    std::function<void(HeroController&, bool setAni)> removeCableItem;

    // ---- obstacle contacts
    // The per-frame bounce back to the old lane.
    std::function<void(HeroController&)> runBackHero;
    // The end of a hoverboard wall ride: the obstacles around are collected
    // and, unless a bounce runs, the runner bounces back at timeMore of its
    // bounce speed with the lane change frozen.
    std::function<void(HeroController&, float timeMore)> bounceFromWall;
    // The cracked screen after a fall out of the scene, once its clip ended.
    std::function<void(HeroController&)> showPanelCrack;
    // The obstacle description of an object: empty when it has none, else
    // whether it is never cleared away. Empty link: nothing has one.
    std::function<std::optional<bool>(const GameObject&)> barrierNeverDestroy;
    // A trap piece of the bonus road: empty when the object is not one, else
    // whether its final fall runs. Empty link: nothing is one.
    std::function<std::optional<bool>(const GameObject&)> bonusTrapFalling;

    // ---- run lifecycle and interface
    // Banks the run and opens the next page (the status is already over).
    std::function<void()> handleGameOver;
    // Removes the blob shadow that follows a character.
    std::function<void(HeroController&)> removeShadow;
    // A text of the language tables in the current language, by key.
    // Empty link (or empty answer): labels keep their text.
    std::function<std::string(const std::string& key)> languageText;
};

}  // namespace td
