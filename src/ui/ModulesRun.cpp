// The run lifecycle operations of Modules: the menu reset of the run state,
// the end of a run with its page choice, the second chance and the
// first-play bonus. They reach the pages, the runner and the track, so they
// live up here with the pages rather than in core.
#include <algorithm>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "runner/HeroController.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"
#include "world/BarrierInformation.h"
#include "world/ItemInformation.h"

namespace td {

namespace {

// Calling an empty std::function throws, so a link nobody has set is skipped instead.
void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

// Null when the character handle does not resolve or its object has no HeroController, so callers
// have to check.
HeroController* Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

void DestroyChildren(ObjectHandle parent) {
    GameObject* p = parent.Get();
    if (!p) return;
    Transform& t = p->transform();
    // Goes from the last child to the first, so the indexes still to come stay valid even if a
    // destroyed child leaves the list at once. With three children it visits 2, 1, 0.
    for (int i = t.childCount() - 1; i >= 0; --i) p->world().Destroy(t.GetChild(i)->gameObject());
}

// Readies the tutorial panel for the next run: every part shown, the first
// text, the arrow unturned, the item-button hint hidden.
void ResetGuidePanel() {
    GameObject* panel = Modules::panelGameGuide.Get();
    if (!panel) return;
    Modules::stepGuide = 0;
    Transform& t = panel->transform();
    // Covers direct children only, and includes parts that an earlier step had hidden.
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(true);
    if (Transform* text = t.Find("TextGuide"))
        if (auto* label = text->gameObject()->GetComponent<Label>()) label->SetText("Swipe left");
    if (Transform* arrow = t.Find("ArrowGuide")) arrow->SetLocalEulerAngles({0, 0, 0});
    // Disables only the image component; the object itself stays active from the loop above.
    if (Transform* icon = t.Find("IconItemBuy"))
        if (auto* image = icon->gameObject()->GetComponent<Image>()) image->SetEnabled(false);
}

// Shows a page reached after a run. A page that is not in the game (no
// container or nothing to start it) brings the menu back instead.
void OpenPage(ObjectHandle container, const std::function<void()>& start) {
    // The container is activated before start runs, so the page sets itself up while its own
    // object is switched on.
    if (container.Get() && start) {
        run::SetActive(container, true);
        run::SetActive(Modules::containMainGame, false);
        start();
        return;
    }
    if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}

}  // namespace

// ---------------------------------------------------------------- menu reset

void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1;
    timePlayer = 0;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    oldTime = 0;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;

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
    const int price = MessageSaveMe::Price();
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();

    HeroController* hero = Runner();
    if (hero) hero->ResetItemUse();
    RebornGame();
    if (hero) hero->ReStart();
    if (GameObject* par = parReborn.Get())
        if (auto* ps = par->GetComponent<ParticleSystem>()) ps->Play();
    PlayAudioClipFree(audioParReborn, false);

    if (hero) ClearTheWay(hero->transform().position(), rangeReborn * speedGame);

    if (PageMainGame* page = PageMainGame::Main())
        if (GameObject* chaser = page->createEnemyLeft.Get())
            if (Links::chaserReStart) Links::chaserReStart(*chaser);
    if (hero) hero->statusHero = StatusHero::run;
    return true;
}

// Revives the same run: unlike ResetGame it keeps score, coins, speed and collected boxes, and
// resets only the items in use and the crash state.
void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    // Doubles the price of the next second chance.
    timeSaveMe += 1;
    run::SetActive(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

// ---------------------------------------------------------------- first-play bonus

void Modules::ShowBonusFirst() {
    // The coins are added on every call; what limits the bonus to one time is bonusFirst, set
    // below and tested by DeclineSecondChance. The run is not ended here: HandleGameOver follows
    // when the bonus box is closed.
    totalCoin += 5000;
    SaveCoin();
    // The reward may already be unlocked, and a second entry in the list is avoided.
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
