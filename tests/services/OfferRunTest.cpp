// The offers of the day as a player meets them: the real tarvelo-dash
// program, started once per "day" on one profile file with --clock, against
// a real tarvelo-server on loopback whose operator tables hold one mission
// and one challenge. Taps go where the state dump's "ui" section shows the
// buttons.
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ServerRun.h"

namespace td::test {
namespace {

// 2027-01-05 10:00 UTC; the game's device clock reads the same local time.
constexpr double kDayOne = 1799143200.0;
constexpr double kDay = 86400.0;

using dash_run::TapOn;
using dash_run::TextOf;

class OfferRunTest : public ServerRun<> {
protected:
    OfferRunTest() : ServerRun("offers"), prefs_(Temp("profile.sqlite")) {}

    void SetUp() override {
        ServerRun::SetUp();
        if (HasFatalFailure()) return;
        server_->SetNow(kDayOne);
        // One mission (3 stars, 2 score boosters) and one challenge, so each
        // day's offer is known.
        ASSERT_TRUE(ExecSql(db_.Url(),
                            "UPDATE td_missions SET enabled = 0; UPDATE td_challenges SET enabled = 0;"
                            "INSERT INTO td_missions (id, item_kind, item_count, reward_kind, reward_amount, enabled)"
                            " VALUES (901, 0, 3, 4, 2, 1);"
                            "INSERT INTO td_challenges (id, word, reward_kind, reward_min, reward_max, enabled)"
                            " VALUES (902, 'RUN', 1, 5, 9, 1);"));
        // Beside the profile (and its device id) in the test's folder: the
        // throwaway one the buttons are looked up on.
        std::filesystem::create_directories(folder_.dir() / "look");
    }

    // One start of the program: its dumps, in order (the last one at the end).
    // From the third start on, the menu asks for a rating first; the player
    // closes that dialog before anything else.
    std::vector<nlohmann::json> Start(const std::string& clock, std::string script, const std::string& more = "",
                                      const std::string& server = "") {
        if (++starts_ >= 3) script = "wait 1\n" + RateClose() + script;
        return Session(
            "--server " + (server.empty() ? Base() : server) + " --prefs " + prefs_ + " --clock " + clock + " " + more,
            script);
    }
    // Where the buttons are: the same screens on a throwaway profile (the
    // layout does not depend on it), so the player's own starts are not
    // spent on looking.
    nlohmann::json Look(const std::string& script) {
        std::vector<nlohmann::json> d = Session("--server off", script + "dump\n");
        return d.empty() ? nlohmann::json::object() : d[0];
    }
    std::string RateClose() {
        if (!rateClose_.empty()) return rateClose_;
        const std::string look = Temp("look/profile.sqlite");
        std::vector<nlohmann::json> d;
        for (int i = 0; i < 3; ++i) d = Session("--server off --prefs " + look, "wait 1\ndump\n");
        EXPECT_NE(TextOf(d.at(0), "ButtonRate"), "<not shown>") << "the third start asks for a rating";
        rateClose_ = TapOn(d.at(0), "ButtonClose");
        return rateClose_;
    }
    std::vector<nlohmann::json> Session(const std::string& args, const std::string& script) {
        return dash_run::Session(folder_, args, script);
    }

    std::string prefs_;
    int starts_ = 0;
    std::string rateClose_;
};

TEST_F(OfferRunTest, AMissionOfTheDayIsTakenPlayedToItsEndPaidOnceAndNotOfferedAgainThatDay) {
    const std::string mission = "901;20270105;0;3;4;2";
    // Day one: the menu fetches the offer and, on the day's first start,
    // takes it at once; the bot then plays until the three stars are in.
    std::vector<nlohmann::json> d = Start("2027-01-05T10:00", "dump\nwait 3\ndump\n", "--autoplay --seconds 240");
    ASSERT_EQ(d.size(), 3u);
    const int boosters = d[0]["totalScoreBooster"];
    EXPECT_EQ(d[1]["dataMissionsUse"], mission) << "taken at once";
    EXPECT_EQ(d[1]["dataChallengeUse"], "902;20270105;RUN;1;5,9");
    const nlohmann::json& end = d.back();
    EXPECT_EQ(end["dataMissionsUse"], "") << "three stars in one run complete it";
    EXPECT_EQ(end["dataMissionsOld"], mission);
    EXPECT_EQ(end["totalScoreBooster"], boosters + 2) << "paid once, however long the run goes on";

    // Later that day the program starts again: the completed record comes
    // back from the server and is not offered; the reward was saved.
    const std::string openMissions = TapOn(Look("wait 4\n"), "ButtonMissions");
    d = Start("2027-01-05T18:00", "wait 4\ndump\n" + openMissions + "wait 1\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["dataMissionsOld"], mission);
    EXPECT_EQ(d[0]["dataMissionsUse"], "");
    EXPECT_EQ(d[0]["dataMissionsNew"], "");
    EXPECT_EQ(d[0]["totalScoreBooster"], boosters + 2);
    EXPECT_EQ(TextOf(d[1], "ButtonApplyCancel"), "Apply") << "the no-offer dialog only closes";
}

TEST_F(OfferRunTest, ADeclinedOfferIsReplacedTheNextDay) {
    const std::string openMissions = TapOn(Look("wait 4\n"), "ButtonMissions");
    const std::string applyCancel = TapOn(Look("wait 4\n" + openMissions + "wait 1\n"), "ButtonApplyCancel");
    std::vector<nlohmann::json> d = Start("2027-01-05T10:00", "wait 2\ndump\n");
    ASSERT_FALSE(d.empty());
    ASSERT_EQ(d[0]["dataMissionsUse"], "901;20270105;0;3;4;2");

    // The player drops it: nothing is taken, and the offer fetched again is
    // only offered (taking it needs Apply now).
    d = Start("2027-01-05T12:00", "wait 4\n" + openMissions + "wait 1\ndump\n" + applyCancel + "wait 2\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(TextOf(d[0], "ButtonApplyCancel"), "Cancel") << "the taken offer can be dropped";
    EXPECT_EQ(d[1]["dataMissionsUse"], "");
    EXPECT_EQ(d[1]["dataMissionsNew"], "901;20270105;0;3;4;2");
    EXPECT_EQ(TextOf(d[1], "ButtonApplyCancel"), "Apply");

    // The next day the server has the day's own offer, and the day's first
    // start takes it.
    server_->Advance(kDay);
    d = Start("2027-01-06T09:00", "wait 2\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0]["dataMissionsUse"], "901;20270106;0;3;4;2");
}

TEST_F(OfferRunTest, MalformedRecordsAreNoOfferAndChangeNothing) {
    // A server whose records have a field too few or too many.
    httplib::Server bad;
    bad.Post("/api/mission",
             [](const httplib::Request&, httplib::Response& r) { r.set_content("901;20270105;0;3;3", "text/plain"); });
    bad.Post("/api/challenge", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("902;20270105;RUN;1;5,9;7", "text/plain");
    });
    const int port = bad.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { bad.listen_after_bind(); });
    while (!bad.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::vector<nlohmann::json> d =
        Start("2027-01-05T10:00", "wait 2\ndump\n", "", "http://127.0.0.1:" + std::to_string(port));
    bad.stop();
    serving.join();
    ASSERT_FALSE(d.empty());
    for (const char* field : {"dataMissionsUse", "dataMissionsNew", "dataChallengeUse", "dataChallengeNew"})
        EXPECT_EQ(d[0][field], "") << field;

    // The next start, from the real server, still finds a fresh profile's
    // first day: the well-formed offer is taken.
    d = Start("2027-01-05T10:10", "wait 2\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0]["dataMissionsUse"], "901;20270105;0;3;4;2");
}

// ---------------------------------------------------------------- daily gift and wheel

class DailyRewardsRunTest : public OfferRunTest {
protected:
    // One start at `clock`: the player opens the gift calendar, looks, taps
    // day `day`'s claim button (whether or not it is on offer) and looks
    // again. Returns the two looks.
    std::vector<nlohmann::json> TryGift(const std::string& clock, int day) {
        if (dayTaps_.empty()) {
            const std::string open = TapOn(Look("wait 4\n"), "ButtonDailyGift");
            const nlohmann::json panel = Look("wait 4\n" + open + "wait 1\n");
            for (const nlohmann::json& e : panel["ui"])
                if (e["name"] == "ReceiveBtn") {
                    const auto& r = e["rect"];
                    dayTaps_.push_back("tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                                       std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n");
                }
            EXPECT_EQ(dayTaps_.size(), 4u) << panel["ui"].dump();
            dayTaps_.insert(dayTaps_.begin(), open);
        }
        return Start(clock, "wait 4\n" + dayTaps_.at(0) + "wait 1\ndump\n" + dayTaps_.at(static_cast<size_t>(day)) +
                                "wait 1\ndump\n");
    }
    // Which day's claim button takes a tap now (0: none).
    static int DayOnOffer(const nlohmann::json& dump) {
        int day = 0, seen = 0;
        for (const nlohmann::json& e : dump["ui"])
            if (e["name"] == "ReceiveBtn") {
                ++seen;
                if (e["interactable"] == true) day = seen;
            }
        return day;
    }
    std::vector<std::string> dayTaps_;  // [0] opens the calendar, [1..4] the days' claim buttons
};

TEST_F(DailyRewardsRunTest, GiftsComeDayByDayTwentyFourHoursApartAndEndAfterTheFourth) {
    struct Step {
        const char* clock;
        int tap;          // the day the player tries
        int onOffer;      // the day the calendar offers (0: none)
        int coinsGained;  // what the tap paid
    };
    const Step steps[] = {
        {"2027-01-05T10:00", 1, 1, 100}, {"2027-01-06T09:59", 2, 0, 0},  // 23 h 59 min after the claim: too early
        {"2027-01-06T10:01", 2, 2, 300},  // 24 h (the claim came a few seconds into the start)
        {"2027-01-09T18:30", 3, 3, 500},  // days missed: the next gift waits, no more
        {"2027-01-09T20:00", 4, 0, 0},   {"2027-01-10T18:31", 4, 4, 800},
        {"2027-01-20T12:00", 1, 0, 0},  // after the fourth nothing is left
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clock);
        const std::vector<nlohmann::json> d = TryGift(s.clock, s.tap);
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(DayOnOffer(d[0]), s.onOffer);
        EXPECT_EQ(d[1]["totalCoin"].get<int>() - d[0]["totalCoin"].get<int>(), s.coinsGained);
        EXPECT_EQ(DayOnOffer(d[1]), 0) << "a claim locks every day";
    }
}

TEST_F(DailyRewardsRunTest, AClockSetBackUnlocksNothing) {
    const std::vector<nlohmann::json> first = TryGift("2027-01-05T10:00", 1);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(first[1]["totalCoin"].get<int>() - first[0]["totalCoin"].get<int>(), 100);
    // A day earlier than the claim, then a week earlier: still locked.
    for (const char* clock : {"2027-01-04T12:00", "2026-12-29T10:00"}) {
        const std::vector<nlohmann::json> d = TryGift(clock, 2);
        ASSERT_EQ(d.size(), 3u) << clock;
        EXPECT_EQ(DayOnOffer(d[0]), 0) << clock;
        EXPECT_EQ(d[1]["totalCoin"], d[0]["totalCoin"]) << clock;
    }
    // Back to a real day after the claim: day 2 as usual.
    const std::vector<nlohmann::json> d = TryGift("2027-01-06T10:30", 2);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(DayOnOffer(d[0]), 2);
}

TEST_F(DailyRewardsRunTest, TheWheelsTwoSpinsRunOutAndOneComesBackAfterItsCountdownButNotFromAClockSetBack) {
    const std::string open = TapOn(Look("wait 4\n"), "ButtonSpinGift");
    const nlohmann::json wheel = Look("wait 4\n" + open + "wait 1\n");
    const std::string spin = TapOn(wheel, "TurnButton");
    // The claim button of the result only shows once a spin has stopped.
    const std::string claim = TapOn(Look("wait 4\n" + open + "wait 1\n" + spin + "wait 7\n"), "ButtonClaim");
    const std::string spinAndClaim = spin + "wait 7\ndump\n" + claim + "wait 0.5\n";
    const std::vector<nlohmann::json> d =
        Start("2027-01-05T10:00", "wait 4\n" + open + "wait 1\ndump\n" + spinAndClaim + spinAndClaim + "dump\n" + spin +
                                      "wait 1\ndump\n"             // no spin left: the tap does nothing
                                      "clock -3\nwait 70\ndump\n"  // the clock set back: still none
                                      "clock +3\nwait 1\ndump\n"   // over a minute since the claim
                                      + spinAndClaim + "dump\n");
    ASSERT_EQ(d.size(), 10u);
    const auto interactable = [](const nlohmann::json& j, const std::string& name) {
        for (const nlohmann::json& e : j["ui"])
            if (e["name"] == name) return e["interactable"].get<bool>();
        return false;
    };
    const auto gained = [](const nlohmann::json& a, const nlohmann::json& b) {
        return b["totalCoin"].get<int>() - a["totalCoin"].get<int>();
    };
    const std::vector<int> prizes = {10, 20, 30, 50, 70, 90, 100};
    const auto isPrize = [&](int c) { return std::find(prizes.begin(), prizes.end(), c) != prizes.end(); };
    EXPECT_TRUE(interactable(d[0], "TurnButton")) << "a new player has spins";
    EXPECT_TRUE(isPrize(gained(d[0], d[1]))) << gained(d[0], d[1]);
    EXPECT_TRUE(isPrize(gained(d[1], d[2]))) << gained(d[1], d[2]);
    EXPECT_FALSE(interactable(d[3], "TurnButton")) << "two spins, then none";
    EXPECT_EQ(gained(d[3], d[4]), 0);
    EXPECT_FALSE(interactable(d[4], "TurnButton"));
    EXPECT_FALSE(interactable(d[5], "TurnButton")) << "a clock set back gives no spin";
    EXPECT_EQ(gained(d[4], d[5]), 0);
    EXPECT_TRUE(interactable(d[6], "TurnButton")) << "the countdown refilled one spin";
    EXPECT_TRUE(isPrize(gained(d[6], d[7]))) << gained(d[6], d[7]);
    EXPECT_FALSE(interactable(d[8], "TurnButton")) << "exactly one spin came back";
}

}  // namespace
}  // namespace td::test
