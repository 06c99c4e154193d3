// The house ads as a player meets them: the real tarvelo-dash program
// against a real tarvelo-server on loopback, whose ad table holds the
// seeded creatives. Runs end through the pause dialog's home button; taps
// go where the state dump's "ui" section shows the buttons, and the "ads"
// section says what is on screen.
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ServerRun.h"

namespace td::test {
namespace {

using dash_run::Shown;
using dash_run::TapOn;
using dash_run::TextOf;

class AdRunTest : public ServerRun<> {
protected:
    AdRunTest() : ServerRun("ads"), prefs_(Temp("profile.sqlite")) {}

    std::vector<nlohmann::json> Session(const std::string& script, const std::string& server = "") {
        return dash_run::Session(
            folder_,
            "--server " + (server.empty() ? Base() : server) + " --prefs " + prefs_ + " --clock 2027-01-05T10:00",
            script);
    }

    // The places of the buttons a script needs, found on a throwaway
    // profile first (the layout does not depend on it).
    // (Each look is a new player's first start: from the third start on
    // the menu asks for a rating first.)
    struct Places {
        std::string play, pause, home, keyCounter, viewAds, adClose;
    };
    Places Find() {
        Places p;
        const std::string keep = prefs_;
        prefs_ = Temp("look.sqlite");
        auto look = [this](const std::string& script) {
            std::filesystem::remove(prefs_);
            std::filesystem::remove(folder_.dir() / "device-id");
            std::vector<nlohmann::json> d = Session(script);
            return d.empty() ? nlohmann::json::object() : d[0];
        };
        nlohmann::json d = look("wait 2\ndump\n");
        p.play = TapOn(d, "PlayButton");
        p.keyCounter = TapOn(d, "KeyCounter");
        p.pause = TapOn(look("wait 2\n" + p.play + "wait 3\ndump\n"), "ButtonPause");
        p.home = TapOn(look("wait 2\n" + p.play + "wait 3\n" + p.pause + "wait 1\ndump\n"), "ButtonHome");
        p.viewAds = TapOn(look("wait 2\n" + p.keyCounter + "wait 16\ndump\n"), "ButtonViewAds");
        p.adClose =
            TapOn(look("wait 2\n" + p.keyCounter + "wait 16\n" + p.viewAds + "wait 1\ndump\n"), "ButtonAdClose");
        std::filesystem::remove(prefs_);
        std::filesystem::remove(folder_.dir() / "device-id");
        prefs_ = keep;
        return p;
    }
    // A run: play, three seconds, pause, home.
    static std::string Run(const Places& p) { return p.play + "wait 3\n" + p.pause + "wait 1\n" + p.home; }

    std::string prefs_;
};

TEST_F(AdRunTest, TheInterstitialFollowsTheFirstRunThenWaitsForTheIntervalThenFollowsAgain) {
    const Places p = Find();
    // First run of a new profile: the interstitial at its end, its close
    // button only after a few seconds; during the run itself, no ad.
    const std::string first = "wait 2\n" + p.play + "wait 2\ndump\n" + "wait 1\n" + p.pause + "wait 1\n" + p.home +
                              "wait 0.5\ndump\nwait 3\ndump\n" + p.adClose + "wait 1\ndump\n";
    // A second run ending about 12 seconds after the first offer: none.
    const std::string second = "wait 2\n" + Run(p) + "wait 1\ndump\n";
    // The device clock an hour on: the next run's end shows one again.
    const std::string third = "clock +1\nwait 2\n" + Run(p) + "wait 1\ndump\n";
    std::vector<nlohmann::json> d = Session(first + second + third);
    ASSERT_EQ(d.size(), 7u);  // and the one at the end
    EXPECT_NE(d[0]["statusGame"], 0) << "in the run";
    EXPECT_TRUE(d[0]["ads"]["showing"].is_null()) << "no ad during a run";
    EXPECT_EQ(d[0]["ads"]["interstitial"], 3) << "loaded from the server before the run";

    EXPECT_EQ(d[1]["ads"]["showing"], "interstitial") << "at the first run's end";
    EXPECT_FALSE(Shown(d[1], "ButtonAdClose")) << "no close button at first";
    EXPECT_FALSE(Shown(d[1], "ButtonHero")) << "the ad covers the menu";
    EXPECT_NE(TextOf(d[1], "AdPicture"), "<not shown>");
    EXPECT_TRUE(Shown(d[2], "ButtonAdClose")) << "the close button after a few seconds";
    EXPECT_TRUE(d[3]["ads"]["showing"].is_null()) << "closed";
    EXPECT_TRUE(Shown(d[3], "ButtonHero")) << "the menu is back";

    EXPECT_TRUE(d[4]["ads"]["showing"].is_null()) << "not before the interval";
    EXPECT_EQ(d[4]["ads"]["interstitialsShown"], 1);
    EXPECT_EQ(d[5]["ads"]["showing"], "interstitial") << "again once the interval has passed";
    EXPECT_EQ(d[5]["ads"]["interstitialsShown"], 2);
    EXPECT_EQ(d[5]["ads"]["interstitial"], 3) << "a new one loaded after the first closed";
}

TEST_F(AdRunTest, ARewardedVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPaysOnce) {
    const Places p = Find();
    std::vector<nlohmann::json> d = Session(
        // The dialog's cooldown runs out, the player asks for the video and
        // leaves it after two seconds.
        "wait 2\n" + p.keyCounter + "wait 16\ndump\n" + p.viewAds + "wait 2\ndump\n" + p.adClose + "wait 1\ndump\n" +
        // The cooldown again, then a video watched to its end (6 s) and
        // left open a while longer before closing.
        "wait 16\n" + p.viewAds + "wait 7\ndump\nwait 3\n" + p.adClose + "wait 3\ndump\n");
    ASSERT_EQ(d.size(), 6u);  // and the one at the end
    const int keys = d[0]["totalKey"];
    EXPECT_EQ(TextOf(d[0], "ButtonViewAds"), "Claim");
    EXPECT_EQ(d[1]["ads"]["showing"], "rewarded");
    EXPECT_TRUE(Shown(d[1], "ButtonAdClose")) << "a video can be left at any time";
    EXPECT_EQ(d[2]["totalKey"], keys) << "closed early: nothing paid";
    EXPECT_EQ(d[2]["ads"]["videosWatched"], 0);
    EXPECT_EQ(d[2]["ads"]["rewarded"], 3) << "a new video loaded after the close";
    EXPECT_EQ(TextOf(d[2], "ButtonViewAds"), "Please wait!") << "the cooldown started again";

    EXPECT_EQ(d[3]["ads"]["showing"], "rewarded");
    EXPECT_EQ(d[3]["totalKey"], keys + 1) << "watched to the end: one key with the default range";
    EXPECT_EQ(d[4]["totalKey"], keys + 1) << "paid once";
    EXPECT_EQ(d[4]["ads"]["videosWatched"], 1);
    EXPECT_EQ(d[4]["ads"]["videosClosed"], 2);
}

TEST_F(AdRunTest, AClockTurnedBackRestartsTheCooldownAndClosesTheDialog) {
    const Places p = Find();
    std::vector<nlohmann::json> d = Session("wait 2\n" + p.keyCounter + "wait 16\ndump\n" + "clock -3\nwait 2\ndump\n" +
                                            p.keyCounter + "wait 1\ndump\nwait 15\ndump\n");
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(TextOf(d[0], "ButtonViewAds"), "Claim");
    EXPECT_FALSE(Shown(d[1], "ButtonViewAds")) << "the dialog closed";
    EXPECT_EQ(TextOf(d[2], "ButtonViewAds"), "Please wait!") << "the cooldown starts over from the new time";
    EXPECT_EQ(TextOf(d[3], "ButtonViewAds"), "Claim") << "and runs its 15 seconds again";
}

TEST_F(AdRunTest, TheDoubleCoinsVideoPaysTheRunsCoinsOnceMoreAndTheyAreKept) {
    // A player past the tutorial, far from the best score, without keys or
    // boards: a run straight ahead crashes, the second chance cannot be
    // bought, and the run ends on the rankings page (after the first
    // interstitial, which the player closes).
    auto fresh = [this](const std::string& prefs) {
        std::filesystem::remove(prefs);
        std::filesystem::remove(folder_.dir() / "device-id");
        const std::string cmd = std::string(TD_MAKE_PROFILE) + " --best 999999 --keys 0 --boards 0 " + prefs + " 0";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    };
    const std::string base = "wait 2\ntap 240 400\nwait 16\n";
    const std::string keep = prefs_;
    prefs_ = Temp("look.sqlite");
    fresh(prefs_);
    std::vector<nlohmann::json> d = Session(base + "dump\n");
    ASSERT_FALSE(d.empty());
    ASSERT_EQ(d[0]["ads"]["showing"], "interstitial") << "the run ended";
    const std::string close = TapOn(d[0], "ButtonAdClose");
    fresh(prefs_);
    d = Session(base + close + "wait 2\ndump\n");
    ASSERT_FALSE(d.empty());
    const std::string doubleCoins = TapOn(d[0], "DoubleCoin");
    fresh(prefs_);
    d = Session(base + close + "wait 2\n" + doubleCoins + "wait 1\ndump\n");
    ASSERT_FALSE(d.empty());
    const std::string watch = TapOn(d[0], "ButtonWatchVideo");
    prefs_ = keep;

    fresh(prefs_);
    d = Session(base + close + "wait 2\ndump\n" + doubleCoins + "wait 1\n" + watch + "wait 7\ndump\n" + close +
                "wait 2\ndump\n");
    ASSERT_EQ(d.size(), 4u);  // and the one at the end
    const int coins = d[0]["coinPlayer"];
    const int total = d[0]["totalCoin"];
    ASSERT_GT(coins, 0) << "the run picked up coins";
    EXPECT_TRUE(Shown(d[0], "DoubleCoin")) << "the offer on the rankings page";
    EXPECT_EQ(d[1]["ads"]["showing"], "rewarded");
    EXPECT_EQ(d[1]["totalCoin"], total + coins) << "watched to the end: the run's coins once more";
    EXPECT_TRUE(d[2]["ads"]["showing"].is_null());
    EXPECT_FALSE(Shown(d[2], "DoubleCoin")) << "the offer is gone";
    EXPECT_FALSE(Shown(d[2], "ButtonWatchVideo")) << "and so is its panel";
    EXPECT_EQ(d[2]["totalCoin"], total + coins) << "paid once";

    // The next start reads the doubled total from the profile.
    d = Session("wait 1\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0]["totalCoin"], total + coins);
}

TEST_F(AdRunTest, WithoutAServerNoAdLoadsAndARunEndsWithoutOne) {
    const Places p = Find();
    std::vector<nlohmann::json> d = Session("wait 2\ndump\n" + Run(p) + "wait 1\ndump\n", "off");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["ads"]["interstitial"], 4) << "offline: the load failed";
    EXPECT_EQ(d[0]["ads"]["rewarded"], 4);
    EXPECT_TRUE(d[1]["ads"]["showing"].is_null());
    EXPECT_TRUE(Shown(d[1], "ButtonHero")) << "straight back to the menu";
}

}  // namespace
}  // namespace td::test
