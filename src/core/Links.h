// Every way a lower layer asks a higher one for something, in one table.
//
// The layers link only downwards (see src/CMakeLists.txt): when the run's
// lifecycle, the runner or the track needs a page, a dialog, the server's
// offers or the sky, it calls a link here, and the layer that owns the
// answer connects it while the scene is built. Each row names the layer
// that connects the link and the layer that calls it.
//
// An empty link does nothing, and one that answers a question gives the
// answer written beside it, so small test scenes run without the layers
// they leave out. The real scene connects every link: the game scene's
// test builds it as the desktop does and names any link left empty.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace td {

class GameObject;
class HeroController;
class ItemInformation;

// X(signature, name, connected by, called by)
// clang-format off
#define TD_LINKS(X)                                                                                           \
    /* ---- missions and challenges */                                                                        \
    /* The accepted mission's / challenge's counters back to zero (the menu reset). */                         \
    X(void(), resetMissions, "services", "core")                                                              \
    X(void(), resetChallenge, "services", "core")                                                             \
    /* The menu's mission and challenge buttons refresh without opening. */                                   \
    X(void(), refreshMissionButtons, "services", "ui")                                                        \
    /* A run began without the tutorial: show the progress panels. */                                         \
    X(void(), showMissionsChallenge, "ui", "ui")                                                              \
    /* The mission and challenge dialogs' texts, before they open. */                                         \
    X(void(), updateMissionsLanguage, "services", "ui")                                                       \
    X(void(), updateChallengeLanguage, "services", "ui")                                                      \
    /* The HUD panels of the mission and the challenge show their progress. */                                \
    X(void(), updateValueMissions, "services", "runner, ui")                                                  \
    X(void(), updateValueChallenge, "services", "runner, ui")                                                 \
    /* Pays and shows a reward (kind 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters).       \
       Empty: nothing is paid. */                                                                             \
    X(void(int indexBonus, const std::string& title, int valueBonus), bonusMissionsChallenge, "ui", "runner") \
                                                                                                              \
    /* ---- online opponents and duels */                                                                     \
    /* Posts the best score and fetches the rivals for the next run. */                                       \
    X(void(), loadListEnemy, "content", "core")                                                               \
    /* One second into a run: the next opponent to overtake. */                                               \
    X(void(), checkAvatarEnemy, "content", "ui")                                                              \
                                                                                                              \
    /* ---- advertisements */                                                                                 \
    /* The interstitial check at the end of a run. */                                                         \
    X(void(), checkShowAds, "services", "core, ui")                                                                 \
    /* The banner at the start of a run. */                                                                   \
    X(void(), requestBanner, "services", "ui")                                                                      \
    /* Fill the free-hoverboard / free-key offer before it opens. */                                          \
    X(void(GameObject& box), showFreeSkis, "content", "ui")                                                   \
    X(void(GameObject& box), showFreeKey, "content", "ui")                                                         \
                                                                                                              \
    /* ---- sharing */                                                                                        \
    /* Refreshes a share-video button (whether a recording can be posted). */                                 \
    X(void(ObjectHandle button), setStatusButShareVideo, "services", "ui")                                    \
    /* A room button's join request reaches the list of rooms it belongs to. */                               \
    X(void(GameObject& receiver, const std::string& nameRoom), joinRoom, "services", "ui")                    \
                                                                                                              \
    /* ---- pick-ups and obstacles */                                                                         \
    /* Every pick-up of the effect pools back to its start. */                                                \
    X(void(), resetAllItems, "world", "core")                                                                 \
    /* The pick-up's own reset before the second chance hides it. */                                          \
    X(void(ItemInformation&), resetItem, "world", "world")                                                    \
    /* The code of a board template. Empty: no board is known. */                                             \
    X(std::string(const GameObject& board), skisCode, "content", "ui")                                        \
                                                                                                              \
    /* ---- item buttons and use panels of the HUD */                                                         \
    /* The in-run item buttons (head start, score booster). */                                                \
    X(void(), createButtonItemBuys, "ui", "ui")                                                               \
    /* Locks or unlocks the item buttons (under a roof, in the tutorial).                                    \
       Empty: only the shared flag allowUseHoverbike is set. */                                               \
    X(void(bool allow), setAllowHoverbike, "ui", "core")                                                      \
    /* Opens the timed panel of a power-up, or restarts the one already open. Empty: no panel shows. */       \
    X(void(TypeItems codeItem, const ImageRef& icon), setPanelShowItem, "ui", "core")                         \
    /* Closes every open panel of that power-up (it ends as the panel goes). */                               \
    X(void(TypeItems codeItem), closeItemPanels, "ui", "runner")                                              \
    /* The panel of that power-up is open and still counting. Empty: none is. */                              \
    X(bool(TypeItems codeItem), flightPanelOpen, "ui", "runner")                                              \
    /* The tutorial's display ends (hidden guide, mission panels shown). */                                   \
    X(void(), removeGuide, "ui", "runner")                                                                    \
                                                                                                              \
    /* ---- chaser */                                                                                         \
    /* Plays the chaser's menu idle. */                                                                       \
    X(void(GameObject& chaser), chaserIdle, "runner", "ui")                                                   \
    /* Starts the chaser's run clip for the intro and answers the place it glides to.                        \
       Empty (or no answer): it stays where it stands. */                                                     \
    X(std::optional<Vec3>(GameObject& chaser), chaserStartRun, "runner", "ui")                                \
    /* The chaser's restart at a run start and after a second chance. */                                      \
    X(void(GameObject& chaser), chaserReStart, "runner", "core, ui")                                          \
    /* The chaser drops back one step (scheduled timeFarEnemy s after a restart). */                          \
    X(void(), updateFarEnemy, "runner", "runner")                                                             \
                                                                                                              \
    /* ---- follow camera */                                                                                  \
    /* The follow camera back to its menu place (the menu reset). */                                          \
    X(void(), cameraCallStart, "runner", "ui")                                                                \
    /* Back to the camera's starting follow time. */                                                          \
    X(void(), resetTimeFollow, "runner", "runner")                                                            \
    /* A follow time of its own for the camera (jumps follow slowly). */                                      \
    X(void(float timeFollow), setTimeFollow, "runner", "runner")                                              \
                                                                                                              \
    /* ---- the runner's own parts, kept apart from its frame */                                              \
    /* The flying pet and the boss: first steps of the runner's frame (the boss only while playing). */       \
    X(void(HeroController&), petFlyNearPlayer, "runner", "runner")                                            \
    X(void(HeroController&), runBoss, "runner", "runner")                                                     \
    /* The runner's power-up code connects these when it starts, unless a test put its own in first:         \
       the double tap's hoverboard, the roof check every 0.5 s of a run, and leaving the bonus road          \
       (0 dropped off it, 1 crashed on it, 2 took its box). */                                                \
    X(void(HeroController&), useSkis, "runner", "runner")                                                     \
    X(void(HeroController&), checkCeintBlock, "runner", "runner")                                             \
    X(void(HeroController&, int typeAni), setDownBonusRoad, "runner", "runner")                               \
    /* A hoverboard save or a stumble at the chaser ends the board: every use panel of that item closes. */   \
    X(void(HeroController&, TypeItems codeItem), removeProgress, "runner", "runner")                          \
    /* The board's sparks on the side of the wall it rides along. */                                          \
    X(void(GameObject& board, bool leftSide), playSparksSkis, "runner", "runner")                             \
    /* The balloon touches down on `ground` (a contact from below in the flying scene). */                    \
    X(void(HeroController&, GameObject& ground), landBalloon, "runner", "runner")                             \
    /* Removes the blob shadow that follows a character. */                                                   \
    X(void(HeroController&), removeShadow, "runner", "runner, ui")                                            \
                                                                                                              \
    /* ---- sky and fog */                                                                                    \
    /* The height fog back to its start, and off. */                                                          \
    X(void(), resetHeightFog, "content", "runner, ui")                                                        \
    /* The height fog of the balloon flight comes on. */                                                      \
    X(void(), enableHeightFog, "content", "runner")                                                           \
                                                                                                              \
    /* ---- the second chance (after the keys are paid) */                                                   \
    /* The runner's power-ups end, then (after the run state is reset) it stands on its lane again and       \
       answers where; it runs once the way is clear and the chaser restarted. */                              \
    X(void(), runnerEndPowerUps, "runner", "core")                                                            \
    X(std::optional<Vec3>(), runnerReStart, "runner", "core")                                                 \
    X(void(), runnerRuns, "runner", "core")                                                                   \
    /* Clears the obstacles and pick-ups in a sphere (not gates or tunnel markers). */                        \
    X(void(Vec3 center, float radius), clearTheWay, "world", "core")                                          \
    /* The chaser of this run restarts behind the runner. */                                                  \
    X(void(), rebornChaser, "ui", "core")                                                                     \
                                                                                                              \
    /* ---- the end of a run and the pages after it */                                                        \
    /* Stores where the track stands as the resume point (none stored while no segment lets the menu          \
       stand). */                                                                                             \
    X(void(), updateIndexRunTerrain, "world", "core")                                                         \
    /* The main page's menu reset: the menu stands again. */                                                  \
    X(void(), showMenu, "ui", "core")                                                                         \
    /* Banks the run and opens the next page (the status is already over). */                                \
    X(void(), handleGameOver, "ui", "runner")                                                                 \
    /* The second-chance offer after a crash: opens it while the run is still over and no duel is shown;     \
       true when it opened. */                                                                                \
    X(bool(), openSaveMeBox, "ui", "runner")                                                                  \
    /* The rate prompt, offered a second after the menu reset. */                                             \
    X(void(), showRateBox, "ui", "ui")                                                                        \
    /* The pages reached after a run, and from the menu. Each starts its page after its container was        \
       shown; empty: the page does not exist and the menu comes back. */                                      \
    X(void(), startHighScorePage, "ui", "core")                                                               \
    X(void(), startAchievementPage, "content", "core, ui")                                                    \
    X(void(), startOpenBoxPage, "ui", "core")                                                                 \
    X(void(), startHeroPage, "content", "ui")                                                                 \
    /* The shop; the mystery-box page returns there after a box bought in it. */                              \
    X(void(), startShopPage, "content", "services, ui")                                                       \
    /* The bonus-road banner (kind 2) as the track enters the road. */                                        \
    X(void(int typeMessage), showMessageBonusRoad, "ui", "world")                                             \
                                                                                                              \
    /* ---- languages */                                                                                      \
    /* A text of the language tables in the current language, by key.                                        \
       Empty link (or empty answer): labels keep their text. */                                               \
    X(std::string(const std::string& key), languageText, "content", "runner")                                 \
    /* The screens a language change relabels; each runs whether or not its dialog is open. */                \
    X(void(GameObject& settingBox), refreshSetting, "ui", "ui")                                               \
    X(void(GameObject& pauseBox), refreshPause, "ui", "ui")                                                   \
    X(void(), refreshMainPage, "ui", "ui")
// clang-format on

struct Links {
    Links() = delete;

#define TD_LINK_DECLARE(signature, name, connectedBy, calledBy) static std::function<signature> name;
    TD_LINKS(TD_LINK_DECLARE)
#undef TD_LINK_DECLARE

    // Every link empty again (tests).
    static void Clear();

    struct Row {
        const char* name;
        const char* connectedBy;
        const char* calledBy;
        bool connected;
    };
    // The whole table as it stands, in the order above.
    static std::vector<Row> Table();
};

}  // namespace td
