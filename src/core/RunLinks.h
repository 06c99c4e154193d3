// What the run lifecycle asks of systems that are not in the game yet: the
// missions and challenges, advertisements, the online opponents, the share
// button, the pick-up pools, the obstacles' reset, the chaser's controller,
// the follow camera, the height fog, the board templates, the in-run item
// buttons, the rate prompt and the pages reached after a run.
//
// Every link is empty until the system that owns it connects it; an empty
// link does nothing (an empty question link answers as written beside it),
// so the lifecycle runs today and each later system plugs in here and
// nowhere else.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace td {

class Collider;
class GameObject;
class ItemInformation;

struct RunLinks {
    RunLinks() = delete;

    // ---- missions and challenges
    static std::function<void()> resetMissions;
    static std::function<void()> resetChallenge;
    // The menu's mission and challenge buttons refresh without opening.
    static std::function<void()> refreshMissionButtons;
    // A run began without the tutorial: show the progress panels.
    static std::function<void()> showMissionsChallenge;

    // ---- online opponents and duels
    // Posts the best score and fetches the rivals for the next run.
    static std::function<void()> loadListEnemy;
    // One second into a run: the next opponent to overtake.
    static std::function<void()> checkAvatarEnemy;

    // ---- advertisements
    // The interstitial check at the end of a run.
    static std::function<void()> checkShowAds;
    // The banner at the start of a run.
    static std::function<void()> requestBanner;

    // ---- sharing
    // Refreshes a share-video button (whether a recording can be posted).
    static std::function<void(ObjectHandle button)> setStatusButShareVideo;

    // ---- pick-ups, obstacles and worn models
    // Every pick-up of the effect pools back to its start.
    static std::function<void()> resetAllItems;
    // The pick-up's own reset before the second chance hides it.
    static std::function<void(ItemInformation&)> resetItem;
    // The second chance clears obstacles around the runner: resets and hides
    // the obstacle this collider belongs to unless it is never cleared;
    // answers whether the collider was part of an obstacle at all.
    // Empty: nothing is an obstacle.
    static std::function<bool(Collider&)> clearBarrier;
    // Locks or unlocks the item buttons (under a roof, in the tutorial).
    // Empty: only the shared flag allowUseHoverbike is set.
    static std::function<void(bool allow)> setAllowHoverbike;
    // Opens the timed panel of a power-up, or restarts the one already open.
    // Empty: no panel shows.
    static std::function<void(TypeItems codeItem, const ImageRef& icon)> setPanelShowItem;
    // The code of a board template. Empty: no board is known.
    static std::function<std::string(const GameObject& board)> skisCode;

    // ---- chaser
    // Plays the chaser's menu idle.
    static std::function<void(GameObject& chaser)> chaserIdle;
    // Starts the chaser's run clip for the intro and answers the place it
    // glides to. Empty (or no answer): it stays where it stands.
    static std::function<std::optional<Vec3>(GameObject& chaser)> chaserStartRun;
    // The chaser's restart at a run start and after a second chance.
    static std::function<void(GameObject& chaser)> chaserReStart;

    // ---- camera and presentation
    // The follow camera back to its menu place (the menu reset).
    static std::function<void()> cameraCallStart;
    // The height fog back to its start, and off.
    static std::function<void()> resetHeightFog;

    // ---- interface
    // The in-run item buttons (head start, score booster).
    static std::function<void()> createButtonItemBuys;
    // The rate prompt, offered a second after the menu reset.
    static std::function<void()> showRateBox;
    // The pages reached after a run. Each starts its page after its container
    // was shown; empty: the page does not exist and the menu comes back.
    static std::function<void()> startHighScorePage;
    static std::function<void()> startAchievementPage;
    static std::function<void()> startOpenBoxPage;
    // The shop, where the mystery-box page returns after a box bought there.
    static std::function<void()> startShopPage;

    // Every link empty again (tests).
    static void Clear();
};

}  // namespace td
