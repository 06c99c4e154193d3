// What a finished key or hoverboard video pays, over many draws of the
// game's generator: the default ranges, the board cap, and a pending
// reward the videos do not pay.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameStateReset.h"
#include "core/Modules.h"
#include "engine/core/Random.h"
#include "services/AdServiceController.h"

namespace td::test {
namespace {

class VideoRewardTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

TEST_F(VideoRewardTest, EachVideoPaysWithinItsRangeAndTheBoardCap) {
    const struct {
        const char* item;
        int skisBefore, keysBefore;
        std::set<int> skisGained, keysGained;  // every gain seen over the draws
    } cases[] = {
        {"Key", 5, 10, {0}, {1}},          // keys: (1, 2) pays exactly one
        {"Skis", 5, 10, {1, 2}, {0}},      // hoverboards: (1, 3) pays one or two
        {"Skis", 9999, 10, {0}, {0}},      // at the cap nothing more
        {"DoubleCoins", 5, 10, {0}, {0}},  // not a key or board reward
        {"", 5, 10, {0}, {0}},
    };
    for (const auto& c : cases) {
        Random::InitState(7);
        std::set<int> skis, keys;
        for (int i = 0; i < 200; ++i) {
            Modules::itemBonusViewAds = c.item;
            Modules::totalSkis = c.skisBefore;
            Modules::totalKey = c.keysBefore;
            RewardKeysSkis();
            skis.insert(Modules::totalSkis - c.skisBefore);
            keys.insert(Modules::totalKey - c.keysBefore);
            EXPECT_LE(Modules::totalSkis, Modules::maxHoverboard);
        }
        EXPECT_EQ(skis, c.skisGained) << c.item << " from " << c.skisBefore;
        EXPECT_EQ(keys, c.keysGained) << c.item;
    }
    // Just under the cap, two boards stop at the cap.
    Modules::itemBonusViewAds = "Skis";
    Modules::numberSkisBonus = {2, 2};
    Modules::totalSkis = 9998;
    RewardKeysSkis();
    EXPECT_EQ(Modules::totalSkis, 9999);
}

}  // namespace
}  // namespace td::test
