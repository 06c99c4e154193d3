// The run lifecycle operations of Modules: the status of the game, the menu
// reset of the run state, the end of a run with its page choice, the second
// chance and the first-play bonus. The pages, the runner, the chaser and the
// track are reached through the links (core/Links.h).
#include <algorithm>
#include <optional>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "core/SceneRefs.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"

namespace td {

namespace {

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

void DestroyChildren(ObjectHandle parent) {
    GameObject* p = parent.Get();
    if (!p) return;
    Transform& t = p->transform();
    for (int i = t.childCount() - 1; i >= 0; --i) p->world().Destroy(t.GetChild(i)->gameObject());
}

// Readies the tutorial panel for the next run: every part shown, the first
// text, the arrow unturned, the item-button hint hidden.
void ResetGuidePanel() {
    GameObject* panel = Modules::panelGameGuide.Get();
    if (!panel) return;
    Modules::stepGuide = 0;
    Transform& t = panel->transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(true);
    if (Transform* text = t.Find("TextGuide"))
        if (auto* label = text->gameObject()->GetComponent<Label>()) label->SetText("Swipe left");
    if (Transform* arrow = t.Find("ArrowGuide")) arrow->SetLocalEulerAngles({0, 0, 0});
    if (Transform* icon = t.Find("IconItemBuy"))
        if (auto* image = icon->gameObject()->GetComponent<Image>()) image->SetEnabled(false);
}

// Shows a page reached after a run. A page that is not in the game (no
// container or nothing to start it) brings the menu back instead.
void OpenPage(ObjectHandle container, const std::function<void()>& start) {
    if (container.Get() && start) {
        run::SetActive(container, true);
        run::SetActive(Modules::containMainGame, false);
        start();
        return;
    }
    Call(Links::showMenu);
}

}  // namespace

// ---------------------------------------------------------------- status

void Modules::SetStatusGame(StatusGame status) {
    if (statusGame == status) return;
    TD_LOG_DEBUG("run", "status %s -> %s", ToString(statusGame), ToString(status));
    statusGame = status;
}

int Modules::SaveMePrice() {
    // Whole powers of two: 1, 2, 4, 8 ... (a float power would round the same
    // for every count a run can reach, but the int needs no rounding at all).
    const int n = timeSaveMe;
    if (n <= 0) return 1;
    if (n >= 30) return 1 << 30;
    return 1 << n;
}

// ---------------------------------------------------------------- menu reset

void Modules::ResetGame() {
    SetStatusGame(StatusGame::menu);
    // The run's own state back to its start-of-program values.
#define TD_RUN_RESET(name) name = ModulesDefaults::name();
    TD_RUN_RESET(startBonusRoad)
    TD_RUN_RESET(speedGame)
    TD_RUN_RESET(speedAddMoreUse)
    TD_RUN_RESET(timePlayer)
    TD_RUN_RESET(coinPlayer)
    TD_RUN_RESET(scorePlayer)
    TD_RUN_RESET(xPointPlayer)
    TD_RUN_RESET(numberXpoint)
    TD_RUN_RESET(useSkis)
    TD_RUN_RESET(usePower)
    TD_RUN_RESET(useMagnet)
    TD_RUN_RESET(useRocket)
    TD_RUN_RESET(useJumper)
    TD_RUN_RESET(useXPoint)
    TD_RUN_RESET(useCable)
    TD_RUN_RESET(useBonus)
    TD_RUN_RESET(allowUseHoverbike)
    TD_RUN_RESET(distanceEnemy)
    TD_RUN_RESET(timeSaveMe)
    TD_RUN_RESET(totalMysteryBox)
    TD_RUN_RESET(pitchCoin)
    TD_RUN_RESET(oldTime)
    TD_RUN_RESET(showScorePlay)
    TD_RUN_RESET(runGameOverEffect)
    TD_RUN_RESET(getPointFirst)
#undef TD_RUN_RESET

    Call(Links::resetMissions);
    Call(Links::resetChallenge);
    run::SetActive(panelCrackGlass, false);
    Call(Links::loadListEnemy);

    for (ObjectHandle panel : {panelHighScoreNow, panelViewEnemy, panelBonus, panelBGEffectBonus, panelTextEffectBonus,
                               panelTextEffectWinLose, parentResultOnline})
        run::SetActive(panel, false);

    if (gameGuide == "YES") ResetGuidePanel();

    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    run::SetText(textXPointPlay, "x" + std::to_string(xPointPlayer));
    Call(Links::resetAllItems);
    startViewOnline = false;
}

// ---------------------------------------------------------------- end of a run

void Modules::HandleGameOver() {
    // What the run was, and nothing about who played it.
    Services::Events().LogEvent("run_end", {{"score", static_cast<long long>(scorePlayer)},
                                            {"coins", static_cast<long long>(coinPlayer)},
                                            {"best", static_cast<long long>(std::max(scorePlayer, totalScore))}});
    Call(Links::checkShowAds);
    UpdateIndexRunTerrain();
    showScorePlay = true;
    totalCoin += coinPlayer;
    SaveCoin();

    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        OpenPage(containHighScore, Links::startHighScorePage);
        return;
    }
    if (totalMysteryBox <= 0) {
        OpenPage(containAchievement, Links::startAchievementPage);
        return;
    }
    nextPageOpenBox = "ShowAchievement";
    OpenPage(containOpenBox, Links::startOpenBoxPage);
}

// ---------------------------------------------------------------- second chance

bool Modules::HandleReborn() {
    const int price = SaveMePrice();
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();

    Call(Links::runnerEndPowerUps);
    RebornGame();
    const std::optional<Vec3> at = Links::runnerReStart ? Links::runnerReStart() : std::nullopt;
    if (GameObject* par = parReborn.Get())
        if (auto* ps = par->GetComponent<ParticleSystem>()) ps->Play();
    PlayAudioClipFree(audioParReborn, false);

    if (at && Links::clearTheWay) Links::clearTheWay(*at, rangeReborn * speedGame);

    Call(Links::rebornChaser);
    Call(Links::runnerRuns);
    return true;
}

void Modules::RebornGame() {
    SetStatusGame(StatusGame::play);
    speedAddMoreUse = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    timeSaveMe += 1;
    run::SetActive(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

// ---------------------------------------------------------------- first-play bonus

void Modules::ShowBonusFirst() {
    totalCoin += 5000;
    SaveCoin();
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    run::SetActive(bonusFirstBox, true);
    run::FireTrigger(bonusFirstBox, "TriOpen");
}

}  // namespace td
