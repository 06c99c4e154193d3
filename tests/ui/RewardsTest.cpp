// Rewards in the real main scene: a completed mission or challenge and a box
// on the bonus road pay through one operation, which writes the stock at once
// and shows the reward panel with the kind's picture, "x" and the amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "content/MainSceneFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/ProfileLoad.h"
#include "ui/Rewards.h"

namespace td {
namespace {

// Each test starts from a new profile with its own store file, then opens the scene at 480 x 800.
// The helpers work on the static counters in Modules, so the same five numbers can be compared in
// memory, in the store and on the panel.
class RewardsTest : public test::MainSceneTest {
protected:
    void SetUp() override {
        NewProfile();
        UseStoreFile("td_rewards");
        LoadDataSave();
        // Set after the load, so nothing it reads can replace them, and before OpenScene, so the
        // scene is built with them.
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        OpenScene(480, 800);
        Frames(1);
    }

    // The stock a reward can change, in reward-kind order.
    static std::array<int, 5> Stock() {
        // The position in this array is the reward kind passed to BonusMissionsChallenge: 0 coins,
        // 1 keys, 2 hoverboards, 3 head starts, 4 score boosters. SetStock and the tables below
        // rely on the same order.
        return {Modules::totalCoin, Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart,
                Modules::totalScoreBooster};
    }
    static void SetStock(const std::array<int, 5>& s) {
        Modules::totalCoin = s[0];
        Modules::totalKey = s[1];
        Modules::totalSkis = s[2];
        Modules::totalHeadStart = s[3];
        Modules::totalScoreBooster = s[4];
    }
    // The stock as a profile holds it.
    static void SaveStock(const std::array<int, 5>& s) {
        // The save calls take no arguments and write what Modules holds, so the counters have to
        // be set first.
        SetStock(s);
        Modules::SaveCoin();
        Modules::SaveKey();
        Modules::SaveSkis();
        Modules::SaveHeadStart();
        Modules::SaveScoreBooster();
    }
    // What the next program start reads from the store.
    static std::array<int, 5> Stored() {
        // Loading writes into the live counters, so they are put aside and put back afterwards.
        // Only these five are restored; whatever else the load sets stays as loaded.
        const std::array<int, 5> now = Stock();
        LoadDataSave();
        const std::array<int, 5> stored = Stock();
        SetStock(now);
        return stored;
    }
    // The panel's parts: picture, amount, title.
    static GameObject* Part(int i) {
        // Child 1 of the panel holds the parts. A missing panel or part gives null; the index is
        // checked against the upper end only, so pass 0 or more.
        GameObject* panel = Modules::panelBonus.Get();
        if (!panel || panel->transform().childCount() < 2) return nullptr;
        Transform& parts = *panel->transform().GetChild(1);
        return i < parts.childCount() ? parts.GetChild(i)->gameObject() : nullptr;
    }
    static std::string Amount() {
        GameObject* o = Part(1);
        // A missing label becomes a readable text, so the comparison fails with a message and not
        // with a null access.
        Label* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->text : "(no amount text)";
    }
    static bool PanelShown() { return Modules::panelBonus.Get() && Modules::panelBonus->activeInHierarchy(); }
};

// The stocks are in reward-kind order. The amount is what the caller asks for, and the shown text
// can differ from what is gained: 15 hoverboards on top of 9990 add only 9, yet the panel says
// "x15".
struct PayCase {
    const char* name;
    int kind;
    std::array<int, 5> before;
    int amount;
    std::array<int, 5> after;
    const char* shown;
};

class RewardPays : public RewardsTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(RewardPays, ChangesOnlyItsCounterSavesItAndShowsTheAmount) {
    const PayCase& c = GetParam();
    // Stored as well as set, so the four counters the reward leaves alone also have known values
    // when the store is read back.
    SaveStock(c.before);
    // If the panel were already up, finding it shown after the payment would prove nothing.
    ASSERT_FALSE(PanelShown());
    BonusMissionsChallenge(c.kind, "", c.amount, Vec3{});
    EXPECT_EQ(Stock(), c.after);
    EXPECT_EQ(Stored(), c.after) << "the reward is in the store at once";
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Amount(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardPays,
    ::testing::Values(PayCase{"CoinsBelowAHundredBecomeAHundred", 0, {500, 0, 0, 0, 0}, 40, {600, 0, 0, 0, 0}, "x100"},
                      PayCase{"CoinsRoundDown", 0, {0, 0, 0, 0, 0}, 149, {100, 0, 0, 0, 0}, "x100"},
                      PayCase{"CoinsHalfToEvenUp", 0, {0, 0, 0, 0, 0}, 150, {200, 0, 0, 0, 0}, "x200"},
                      PayCase{"CoinsHalfToEvenDown", 0, {0, 0, 0, 0, 0}, 250, {200, 0, 0, 0, 0}, "x200"},
                      PayCase{"CoinsRoundUp", 0, {0, 0, 0, 0, 0}, 260, {300, 0, 0, 0, 0}, "x300"},
                      PayCase{"KeysHaveNoCap", 1, {0, 99990, 0, 0, 0}, 15, {0, 100005, 0, 0, 0}, "x15"},
                      PayCase{"HoverboardsStopAtTheirCap", 2, {0, 0, 9990, 0, 0}, 15, {0, 0, 9999, 0, 0}, "x15"},
                      PayCase{"HeadStarts", 3, {0, 0, 0, 2, 1}, 3, {0, 0, 0, 5, 1}, "x3"},
                      PayCase{
                          "ScoreBoostersStopAtSevenHeadStartsUntouched", 4, {0, 0, 0, 4, 5}, 7, {0, 0, 0, 4, 7}, "x7"},
                      PayCase{"AnUnknownKindPaysNothing", 9, {10, 10, 10, 5, 5}, 15, {10, 10, 10, 5, 5}, "x15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, TitleShowsInTheLanguagesTitleFaceAndAnEmptyOneHides) {
    // The test uses language index 1, so the font list needs at least two entries.
    ASSERT_GE(AllLanguages::listFontLangA.size(), 2u);
    Modules::indexLanguage = 1;
    BonusMissionsChallenge(1, "Mission complete", 5, Vec3{});
    GameObject* title = Part(2);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->activeInHierarchy());
    EXPECT_EQ(title->GetComponent<Label>()->text, "Mission complete");
    EXPECT_EQ(title->GetComponent<Label>()->font, AllLanguages::listFontLangA[1]);

    // The same title object is checked again: an empty title must switch it off even though the
    // call before had filled and shown it.
    BonusMissionsChallenge(1, "", 5, Vec3{});
    EXPECT_FALSE(title->activeInHierarchy());
    EXPECT_EQ(Amount(), "x5");
}

TEST_F(RewardsTest, ABoxOnTheBonusRoadPaysOneOfItsFourRewards) {
    Play(10);
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    // The road taken, then one of its boxes.
    hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    ASSERT_TRUE(Modules::useBonus);
    // Taken after the road is entered, so the difference below comes from the box alone.
    const std::array<int, 5> before = Stock();
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    const std::array<int, 5> after = Stock();

    // Indexed by reward kind. Entry 0 is unused because the loop starts at 1; coins are checked
    // separately.
    constexpr int kAmount[5] = {0, 15, 15, 10, 7};
    // Each stock stops at its cap (keys have none).
    const int cap[5] = {0, std::numeric_limits<int>::max(), Modules::maxHoverboard, Modules::maxHeadstart,
                        Modules::maxScorebooster};
    // The test does not know which kind the box will pay, so it accepts any of the four and counts
    // the counters that moved. A second payment from the same box would make the count 2.
    int changed = 0;
    for (int k = 1; k < 5; ++k)
        if (after[k] != before[k]) {
            ++changed;
            EXPECT_EQ(after[k], std::min(before[k] + kAmount[k], cap[k])) << "kind " << k;
            EXPECT_EQ(Amount(), "x" + std::to_string(kAmount[k]));
        }
    EXPECT_EQ(changed, 1) << "one reward per box";
    EXPECT_EQ(after[0], before[0]) << "a box pays no coins";
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Stored(), after);
}

}  // namespace
}  // namespace td
