// The pages a run ends on, in the real main scene: the high-score page with
// its character and count-up, the mystery-box page with its odds and its
// rewards banked at once, the order between them and the menu, the back
// key on each, and the two banners over the HUD.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "content/MainSceneFixture.h"
#include "core/ItemBonusInformation.h"
#include "core/Links.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIGradient.h"
#include "ui/PageHighScore.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/ProfileLoad.h"
#include "ui/ResultPages.h"
#include "ui/RunBanners.h"
#include "world/TerrainController.h"

namespace td {
namespace {

// Plays short runs in the main scene, ends them by moving the hero off the track, and follows the
// pages that come up until the rankings or the menu is reached. A new best score leads to the
// high-score page first, then to the mystery boxes if there are any; a lower score with a box goes
// straight to the box page. Modules holds the totals and the handles to the pages, and Reload
// reads the totals back from the store to show what was really saved. Rewards and banners are also
// called directly, without a run.
class ResultPagesTest : public test::MainSceneTest {
protected:
    int rankingsStarts = 0;

    void SetUp() override {
        NewProfile();
        UseStoreFile("td_result_pages");
        LoadDataSave();
        Modules::gameGuide = "NO";  // the tutorial scores nothing
        Modules::bonusFirst = 1;
        OpenScene(480, 800);
        // The rankings page counts its starts here, whether or not the
        // scene has one.
        Links::startAchievementPage = [this] { ++rankingsStarts; };
    }

    // Taps to play and runs until the runner has control, then `seconds` more.
    void StartRun(double seconds) {
        Play(10);
        Frames(static_cast<int>(seconds * 60));
    }
    // The runner steps off the side of the track: the run ends at once.
    void LeaveTheWorld() {
        GameObject* hero = Modules::mainCharacter.Get();
        ASSERT_NE(hero, nullptr);
        ASSERT_EQ(Modules::statusGame, StatusGame::play) << "still running (no crash yet)";
        hero->transform().SetPosition({20, hero->transform().position().y, 0});
        engine->Frame(1.0 / 60);
        ASSERT_EQ(Modules::statusGame, StatusGame::over);
    }
    // What the next program start reads from the store. (The record's scene
    // references go with it; the page components stay.)
    void Reload() {
        ReopenStoreFile();
        // Memory goes back to defaults before loading, so a value that was not written to the
        // store comes back as its default and not as what the test left in memory. Reopening the
        // file alone would not show the difference.
        Modules::ResetToDefaults();
        LoadDataSave();
    }

    // A handle whose object is gone counts as not shown, and so does an active object under a
    // hidden parent.
    static bool Shown(ObjectHandle h) { return h.Get() && h->activeInHierarchy(); }
    PageHighScore* HighScore() { return run::PageOn<PageHighScore>(Modules::containHighScore); }
    PageOpenMysteryBox* Box() { return run::PageOn<PageOpenMysteryBox>(Modules::containOpenBox); }
    bool AtMenu() {
        return Modules::statusGame == StatusGame::menu && Shown(Modules::containMainGame) &&
               Shown(PageMainGame::Main()->containUIMenu) && !Shown(Modules::containHighScore) &&
               !Shown(Modules::containOpenBox);
    }
    // Where the result pages end: the rankings when the scene has them,
    // else the menu.
    bool LeftForRankings() {
        // With a rankings page in the scene, its start must have been called exactly once, so a
        // test that leaves the result pages more than once has to clear rankingsStarts in between.
        if (Modules::containAchievement.Get())
            return rankingsStarts == 1 && Shown(Modules::containAchievement) && !Shown(Modules::containHighScore) &&
                   !Shown(Modules::containOpenBox);
        return AtMenu();
    }
    // Opens the box on the page and waits until taps are taken again.
    void OpenBox() {
        Tap({240, 400});
        // Seventy frames cover the half second before the reward appears and the further wait
        // before the page takes taps again.
        Frames(70);
        ASSERT_TRUE(Box()->openDone);
        ASSERT_TRUE(Box()->allowTap);
    }
};

TEST_F(ResultPagesTest, NewBestScoreShowsTheCharacterAndCountsUpToTheScore) {
    // A best score of 1 is low enough for a one-second run to beat, which brings up the high-score
    // page. Tests that want to avoid that page set 1e9 instead.
    Modules::totalScore = 1;
    StartRun(1);
    LeaveTheWorld();
    const float best = Modules::scorePlayer;
    ASSERT_GT(best, 1);
    EXPECT_FLOAT_EQ(Modules::totalScore, best);

    ASSERT_TRUE(Shown(Modules::containHighScore));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    EXPECT_FALSE(Shown(PageMainGame::Main()->containUIPlay)) << "the run's HUD leaves with the run";
    PageHighScore* page = HighScore();
    ASSERT_NE(page, nullptr);
    GameObject* hero = page->myHero.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<HeroController>()->idHero, Modules::codeHeroUse);
    EXPECT_EQ(hero->GetComponent<Rigidbody>(), nullptr) << "the posing character is out of the physics";
    EXPECT_LT(Distance(hero->transform().position(), page->pointBeginHero), 1e-3f);
    EXPECT_NE(Modules::mainCharacter.Get(), hero);

    const std::string expected = std::to_string(RoundToInt(best));
    // After 20 frames the label must be strictly between 0 and the final score, which a label that
    // jumps to its end or has not started would fail. The 120 frames after that let the count
    // finish.
    Frames(20);
    const std::string midway = page->textHighScore->text;
    ASSERT_FALSE(midway.empty());
    EXPECT_GT(std::stoll(midway), 0);
    EXPECT_LT(std::stoll(midway), RoundToInt(best)) << "the score counts up, not jumps";
    Frames(120);
    EXPECT_EQ(page->textHighScore->text, expected);
    EXPECT_FLOAT_EQ(page->textHighScore->fontSize, 60) << "the pulse ends at the label's own size";

    // A second visit replaces the character instead of adding one.
    const ObjectHandle first = page->myHero;
    page->CallStart();
    engine->Frame(1.0 / 60);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(page->myHero.Get(), nullptr);

    Reload();
    EXPECT_FLOAT_EQ(Modules::totalScore, static_cast<float>(RoundToInt(best)))
        << "the best score is stored (as a whole number) before the page shows";
}

TEST_F(ResultPagesTest, TapOrBackKeyLeavesTheHighScorePageForTheMenuWithoutBoxes) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "tap");
        // The first pass stored its own score as the best, so the value is lowered again for the
        // second run to count as a record.
        Modules::totalScore = 1;
        StartRun(1);
        LeaveTheWorld();
        ASSERT_TRUE(Shown(Modules::containHighScore));
        if (backKey)
            BackKey();
        else
            Tap({240, 400});
        EXPECT_TRUE(LeftForRankings());
        Frames(5);
        if (!Modules::containAchievement.Get()) {
            EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the tap that left the page does not also play";
        }
        // Brings the scene back to the menu, also from the rankings, so the next pass can tap to
        // play.
        PageMainGame::Main()->ResetGame();
        rankingsStarts = 0;
    }
}

TEST_F(ResultPagesTest, RunBelowTheBestWithABoxOpensTheBoxPage) {
    Modules::totalScore = 1e9f;
    StartRun(1);
    Modules::totalMysteryBox = 1;
    LeaveTheWorld();
    EXPECT_FALSE(Shown(Modules::containHighScore));
    ASSERT_TRUE(Shown(Modules::containOpenBox));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    PageOpenMysteryBox* page = Box();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->textBox->text, "1");
    EXPECT_EQ(page->textCoin->text, std::to_string(Modules::totalCoin)) << "the run's coins are already banked";
    EXPECT_NE(page->mysteryBoxUse.Get(), nullptr);
    EXPECT_NE(page->effectAuraUse.Get(), nullptr);
    EXPECT_FALSE(page->textTitleItem->gameObject()->activeSelf());
}

TEST_F(ResultPagesTest, BestScoreWithTwoBoxesGoesHighScoreThenTwoBoxesThenTheMenu) {
    Modules::totalScore = 1;
    StartRun(1);
    Modules::totalMysteryBox = 2;
    LeaveTheWorld();
    ASSERT_TRUE(Shown(Modules::containHighScore)) << "the best score wins over the boxes";
    Tap({240, 400});
    ASSERT_TRUE(Shown(Modules::containOpenBox));
    EXPECT_FALSE(Shown(Modules::containHighScore));

    PageOpenMysteryBox* page = Box();
    // A copy of the handle follows this particular box, since mysteryBoxUse refers to a new one
    // after the next tap.
    const ObjectHandle firstBox = page->mysteryBoxUse;
    OpenBox();
    EXPECT_EQ(firstBox.Get(), nullptr) << "the opened box goes";
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    ASSERT_NE(page->itemBonus.Get(), nullptr);
    EXPECT_TRUE(page->textTitleItem->gameObject()->activeSelf());

    Tap({240, 400});  // the next box
    ASSERT_TRUE(Shown(Modules::containOpenBox));
    // The tap clears the old reward and sets up a closed box, but the count does not drop yet: it
    // goes from 1 to 0 when that box is opened.
    EXPECT_FALSE(page->openDone);
    EXPECT_EQ(page->itemBonus.Get(), nullptr);
    EXPECT_NE(page->mysteryBoxUse.Get(), nullptr);
    OpenBox();
    EXPECT_EQ(Modules::totalMysteryBox, 0);

    Tap({240, 400});
    EXPECT_TRUE(LeftForRankings());
}

TEST_F(ResultPagesTest, BoxPageIgnoresTapsWhileOpeningAndTheBackKeyActsAsATap) {
    Modules::totalScore = 1e9f;
    StartRun(1);
    Modules::totalMysteryBox = 1;
    LeaveTheWorld();
    PageOpenMysteryBox* page = Box();
    ASSERT_NE(page, nullptr);

    // The waits follow the page's timing at 60 frames a second. About 10 frames after this key the
    // box is still opening and input is ignored; 30 frames later the reward is out but allowTap is
    // still false; 40 more frames pass the one-second mark, and the key leaves the page.
    BackKey();  // opens
    EXPECT_FALSE(page->allowTap);
    Frames(10);
    BackKey();  // still opening: ignored
    Tap({240, 400});
    EXPECT_TRUE(Shown(Modules::containOpenBox));
    EXPECT_EQ(page->itemBonus.Get(), nullptr) << "the reward comes half a second after the tap";
    Frames(30);
    EXPECT_TRUE(page->openDone);
    EXPECT_NE(page->itemBonus.Get(), nullptr);
    EXPECT_FALSE(page->allowTap);
    BackKey();
    EXPECT_TRUE(Shown(Modules::containOpenBox)) << "taps wait a second after the opening";
    Frames(40);
    BackKey();
    EXPECT_TRUE(LeftForRankings());
}

TEST_F(ResultPagesTest, RewardKindsFollowTheOddsTable) {
    struct Case {
        int roll, kind;
    };
    // The rolls are the first and last of each range: 0-39, 40-59, 60-74, 75-89 and 90-99. Their
    // widths of 40, 20, 15, 15 and 10 are the odds checked below.
    for (Case c : {Case{0, 0}, {39, 0}, {40, 1}, {59, 1}, {60, 2}, {74, 2}, {75, 3}, {89, 3}, {90, 4}, {99, 4}})
        EXPECT_EQ(PageOpenMysteryBox::KindForRoll(c.roll), c.kind) << "roll " << c.roll;

    // Many boxes through the page itself, on the game's seeded generator.
    PageOpenMysteryBox* page = Box();
    ASSERT_NE(page, nullptr);
    // The fixed seed makes the draws repeat from run to run. With 4000 draws, kind 0 is expected
    // about 1600 times, and the tolerance of 0.025 allows 100 draws either way. Changing the seed
    // or the number of random calls per reward changes the counts.
    Random::InitState(20240506);
    constexpr int kDraws = 4000;
    std::array<int, 5> seen{};
    for (int i = 0; i < kDraws; ++i) {
        page->CreateItemBonus();
        GameObject* reward = page->itemBonus.Get();
        ASSERT_NE(reward, nullptr);
        ++seen[static_cast<size_t>(reward->GetComponent<ItemBonusInformation>()->indexInfo)];
    }
    const std::array<double, 5> odds{0.40, 0.20, 0.15, 0.15, 0.10};
    for (size_t k = 0; k < odds.size(); ++k) EXPECT_NEAR(seen[k] / double(kDraws), odds[k], 0.025) << "kind " << k;
}

// The drawn amount is divided by 100, rounded with halves going to the even number, and raised to
// 100 if lower. So 150 (1.5) pays 200, but 250 (2.5) also pays 200, and 1050 (10.5) pays 1000. A
// draw of 40 would round to 0 and pays 100.
TEST_F(ResultPagesTest, CoinRewardsAreAtLeastAHundredInWholeHundredsHalvesToEven) {
    struct Case {
        int drawn, paid;
    };
    for (Case c : {Case{40, 100},
                   {99, 100},
                   {100, 100},
                   {149, 100},
                   {150, 200},
                   {250, 200},
                   {350, 400},
                   {651, 700},
                   {1050, 1000},
                   {1150, 1200}})
        EXPECT_EQ(PageOpenMysteryBox::CoinReward(c.drawn), c.paid) << "drawn " << c.drawn;
}

TEST_F(ResultPagesTest, EveryRewardIsBankedAtOnceWithinItsCapAndSurvivesAReload) {
    PageOpenMysteryBox* page = Box();
    ASSERT_NE(page, nullptr);
    Modules::totalHeadStart = Modules::maxHeadstart;  // full: a head start reward changes nothing
    // The full count is saved as well as set. The first Reload below would otherwise bring back
    // the older stored count, and the head start comparison would fail.
    Modules::SaveHeadStart();
    Random::InitState(7);
    std::array<bool, 5> seen{};
    // Draws until all five kinds have come up. The limit of 200 ends the loop if a kind does not
    // appear, and the last line of the test then names it.
    for (int draw = 0; draw < 200 && !(seen[0] && seen[1] && seen[2] && seen[3] && seen[4]); ++draw) {
        // The order of the totals must match the reward kinds, because indexInfo is used directly
        // as the index: kind 0 is coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
        const std::array<int, 5> before{Modules::totalCoin, Modules::totalKey, Modules::totalSkis,
                                        Modules::totalHeadStart, Modules::totalScoreBooster};
        page->CreateItemBonus();
        const int kind = page->itemBonus->GetComponent<ItemBonusInformation>()->indexInfo;
        const std::array<int, 5> after{Modules::totalCoin, Modules::totalKey, Modules::totalSkis,
                                       Modules::totalHeadStart, Modules::totalScoreBooster};
        // A repeated kind is still banked but not checked again. The next draw takes its own fresh
        // totals, so the skipped gain does not disturb it.
        if (seen[static_cast<size_t>(kind)]) continue;
        seen[static_cast<size_t>(kind)] = true;
        SCOPED_TRACE("kind " + std::to_string(kind));
        for (int k = 0; k < 5; ++k)
            if (k != kind) {
                EXPECT_EQ(after[static_cast<size_t>(k)], before[static_cast<size_t>(k)]);
            }
        const int gained = after[static_cast<size_t>(kind)] - before[static_cast<size_t>(kind)];
        if (kind == PageOpenMysteryBox::kHeadStarts) {
            EXPECT_EQ(gained, 0);
        } else {
            EXPECT_GT(gained, 0);
            const std::string title = page->textTitleItem->text;
            // Cuts the title at its first character that is not a digit, so one that starts with
            // "300" followed by a space gives "300". The amount shown must be the amount banked.
            EXPECT_EQ(title.substr(0, title.find_first_not_of("0123456789")), std::to_string(gained)) << title;
        }
        if (kind == PageOpenMysteryBox::kCoins) {
            EXPECT_EQ(gained % 100, 0);
        }

        // A quit right now loses nothing.
        Reload();
        EXPECT_EQ(Modules::totalCoin, after[0]);
        EXPECT_EQ(Modules::totalKey, after[1]);
        EXPECT_EQ(Modules::totalSkis, after[2]);
        EXPECT_EQ(Modules::totalHeadStart, after[3]);
        EXPECT_EQ(Modules::totalScoreBooster, after[4]);
    }
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << "kind " << k << " never drawn";
}

// ---------------------------------------------------------------- banners

Label* BannerText(ObjectHandle panel, int index) {
    Transform* texts = panel->transform().GetChild(1);
    return texts->GetChild(index)->gameObject()->GetComponent<Label>();
}

TEST_F(ResultPagesTest, DuelBannerShowsTheMilestoneOnlyWithATitleAndCoins) {
    struct Case {
        int type;
        const char* title;
        int bonus;
        bool milestone;
        Color end;
    };
    const Case cases[] = {
        {0, "", 0, false, {0, 1, 0, 1}},
        {0, "WIN 3 TIMES", 0, false, {0, 1, 0, 1}},
        {1, "", 0, false, {1, 0, 0, 1}},
        {0, "WIN 3 TIMES", 1000, true, {0, 1, 0, 1}},  // last: its reload clears the scene's references
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " '" + c.title + "' " + std::to_string(c.bonus));
        // Taken fresh for each case, so the check below sees what this one banner paid: 1000 in
        // the last case, nothing in the others.
        const int coins = Modules::totalCoin;
        ShowMessageWinLose(c.type, c.title, c.bonus);
        ASSERT_TRUE(Shown(Modules::panelTextEffectWinLose));
        Label* result = BannerText(Modules::panelTextEffectWinLose, 0);
        EXPECT_EQ(result->text, c.type == 0 ? "YOU WIN" : "YOU LOSE");
        const Color end = result->gameObject()->GetComponent<UIGradient>()->endColor;
        EXPECT_EQ(end.r, c.end.r);
        EXPECT_EQ(end.g, c.end.g);
        Label* title = BannerText(Modules::panelTextEffectWinLose, 1);
        Label* bonus = BannerText(Modules::panelTextEffectWinLose, 2);
        EXPECT_EQ(title->gameObject()->activeSelf(), c.milestone);
        EXPECT_EQ(bonus->gameObject()->activeSelf(), c.milestone);
        EXPECT_EQ(Modules::totalCoin, coins + (c.milestone ? c.bonus : 0));
        if (c.milestone) {
            EXPECT_EQ(title->text, c.title);
            EXPECT_EQ(bonus->text, "+1000 coins");
            const int credited = Modules::totalCoin;
            Reload();
            EXPECT_EQ(Modules::totalCoin, credited) << "the milestone's coins are saved at once";
        }
    }
}

TEST_F(ResultPagesTest, BonusRoadBannerComesFromTheTrackAndRestartsWhenRepeated) {
    // The track reaches the banner through this link, so it must be filled in once the scene is
    // open.
    ASSERT_TRUE(Links::showMessageBonusRoad);
    Links::showMessageBonusRoad(2);
    ASSERT_TRUE(Shown(Modules::panelTextEffectBonus));
    EXPECT_EQ(BannerText(Modules::panelTextEffectBonus, 0)->text, "BONUS");
    EXPECT_EQ(BannerText(Modules::panelTextEffectBonus, 1)->text, "ROAD");
    const Color end = BannerText(Modules::panelTextEffectBonus, 1)->gameObject()->GetComponent<UIGradient>()->endColor;
    EXPECT_FLOAT_EQ(end.g, 0.59f);
    EXPECT_EQ(Modules::oldTypeMessage, 2);

    Animator* animator = Modules::panelTextEffectBonus->GetComponent<Animator>();
    Frames(60);
    ASSERT_TRUE(animator->IsInState("TextEffectBonusRoadRun"));
    const float later = animator->GetCurrentStateNormalizedTime();
    EXPECT_GT(later, 0.2f);
    ShowMessageBonusRoad(2);
    engine->Frame(1.0 / 60);
    EXPECT_TRUE(animator->IsInState("TextEffectBonusRoadRun"));
    // Without a restart the time would be a frame past `later`. After one, a single frame has
    // played against some sixty before, well under a quarter.
    EXPECT_LT(animator->GetCurrentStateNormalizedTime(), later / 4) << "a repeated call starts the banner over";

    // The next menu reset hides it again.
    PageMainGame::Main()->ResetGame();
    EXPECT_FALSE(Shown(Modules::panelTextEffectBonus));
}

TEST_F(ResultPagesTest, BannersSoundTheirFanfareAndHideWhenTheirMoveEnds) {
    // Looks through the shared audio sources for one that is playing the banner's clip, since the
    // banner may sound on any of them. It must find none before the call, or finding one
    // afterwards would prove nothing.
    auto fanfare = [] {
        for (const auto& ref : Modules::audioSource)
            if (AudioSource* s = ref.Get(); s && s->isPlaying() && s->clip && s->clip->name == "BonusText") return true;
        return false;
    };
    EXPECT_FALSE(fanfare());
    Links::showMessageBonusRoad(2);
    Frames(1);
    EXPECT_TRUE(fanfare()) << "the bonus road's banner comes up with its fanfare";
    Frames(120);
    EXPECT_TRUE(Shown(Modules::panelTextEffectBonus)) << "still on at two seconds";
    // Together with the frames above this makes 181, just over three seconds, so the banner has to
    // end between its second and third second.
    Frames(60);
    EXPECT_FALSE(Shown(Modules::panelTextEffectBonus)) << "gone once shrunk away";
    // The duel banner gets the same three seconds to hide itself. An empty title and no coins keep
    // the milestone, and its saving, out of this test.
    ShowMessageWinLose(0, "", 0);
    Frames(180);
    EXPECT_FALSE(Shown(Modules::panelTextEffectWinLose));
}

}  // namespace
}  // namespace td
