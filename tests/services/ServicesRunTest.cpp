// The platform services as a player meets them: the real tarvelo-dash
// program, started again and again on one profile file with --clock,
// against a real tarvelo-server on loopback (or none). What the player
// would see is read from the dump's "services" section (the interval the
// advertising reads, the reminders on the device, the menu's badges) and
// from the server's own tables.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Sanitize.h"
#include "app/ServerRun.h"

namespace td::test {
namespace {

using dash_run::ReadFileBytes;
using dash_run::TapOn;

class ServicesRunTest : public ServerRun<> {
protected:
    ServicesRunTest() : ServerRun("services_run"), prefs_(Temp("profile.sqlite")) {}

    // The server gone, and an address where nothing answers. Not the
    // server's own: once freed, its port may be taken by another test's
    // server at any moment. Nothing listens on port 1.
    std::string DownServer() {
        server_.reset();
        return "http://127.0.0.1:1";
    }

    // One start of the program on the profile: its dumps in order.
    std::vector<nlohmann::json> Start(const std::string& args, const std::string& script) {
        return dash_run::Session(folder_, "--prefs " + prefs_ + " " + args, script, &log_);
    }
    // Where something is, on a throwaway profile of its own.
    nlohmann::json Look(const std::string& script) {
        const std::string keep = prefs_;
        std::filesystem::create_directories(folder_.dir() / "look");
        prefs_ = Temp("look/profile.sqlite");
        std::vector<nlohmann::json> d = Start("--server off --clock 2027-01-05T10:00", script + "dump\n");
        std::filesystem::remove_all(folder_.dir() / "look");
        prefs_ = keep;
        return d.empty() ? nlohmann::json::object() : d.back();
    }
    static const nlohmann::json& Services(const nlohmann::json& dump) { return dump.at("services"); }

    std::string prefs_, log_;
};

TEST_F(ServicesRunTest, TheOperatorsIntervalReachesTheGameAtItsNextStartAndADownServerLeavesIt) {
    ASSERT_TRUE(ExecSql(db_.Url(), "UPDATE td_config SET value = '45' WHERE key = 'TimeShowGameOverAds'"));
    std::vector<nlohmann::json> d = Start("--server " + Base() + " --clock 2027-01-05T10:00", "wait 20\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(Services(d.back())["remoteConfig"]["lastFetch"], "success");
    EXPECT_EQ(Services(d.back())["remoteConfig"]["TimeShowAds"], 45);

    ASSERT_TRUE(ExecSql(db_.Url(), "UPDATE td_config SET value = '12' WHERE key = 'TimeShowGameOverAds'"));
    d = Start("--server " + Base() + " --clock 2027-01-05T11:00", "wait 20\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(Services(d.back())["remoteConfig"]["TimeShowAds"], 12);

    d = Start("--server " + DownServer() + " --clock 2027-01-05T12:00", "wait 20\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(Services(d.back())["remoteConfig"]["lastFetch"], "failure");
    EXPECT_EQ(Services(d.back())["remoteConfig"]["TimeShowAds"], 12) << "kept from the last answer";
}

TEST_F(ServicesRunTest, TheComeBackReminderFallsOnTheTablesWeekdayAndTimeAndALaterStartMovesIt) {
    struct Step {
        const char* clock;
        const char* fireAt;  // what the device then holds
    } steps[] = {
        // Tuesday + 4 days: Saturday, the table's 10:00.
        {"2027-01-05T10:00", "2027-01-09T10:00:00"},
        // Thursday evening: Monday, the table's 18:30.
        {"2027-01-07T20:00", "2027-01-11T18:30:00"},
        // Friday late: Tuesday, 18:30.
        {"2027-01-08T23:40", "2027-01-12T18:30:00"},
    };
    for (const Step& s : steps) {
        std::vector<nlohmann::json> d = Start(std::string("--server off --clock ") + s.clock, "wait 1\ndump\n");
        ASSERT_FALSE(d.empty()) << s.clock;
        const nlohmann::json& scheduled = Services(d.back())["notifications"]["scheduled"];
        ASSERT_EQ(scheduled.size(), 1u) << s.clock << ": one reminder, from this start";
        EXPECT_EQ(scheduled[0]["fireAt"], s.fireAt) << s.clock;
        EXPECT_EQ(scheduled[0]["id"], 1);
        EXPECT_EQ(scheduled[0]["title"], "Tarvelo Dash");
        EXPECT_EQ(scheduled[0]["text"], "You can be the best! Hurry back and put your skills at test!");
    }
}

TEST_F(ServicesRunTest, TheWheelsReminderShowsAMinuteAfterItsLastSpinAndTheBadgesFollowThePlayer) {
    const std::string openWheel = TapOn(Look("wait 4\n"), "ButtonSpinGift");
    const std::string spin = TapOn(Look("wait 4\n" + openWheel + "wait 1\n"), "TurnButton");
    const std::string claim = TapOn(Look("wait 4\n" + openWheel + "wait 1\n" + spin + "wait 7\n"), "ButtonClaim");
    const std::string openGift = TapOn(Look("wait 4\n"), "ButtonDailyGift");
    const std::string dayOne = TapOn(Look("wait 4\n" + openGift + "wait 1\n"), "ReceiveBtn");
    const std::string closeGift = TapOn(Look("wait 4\n" + openGift + "wait 1\n" + dayOne + "wait 1\n"), "ButtonClose");

    std::vector<nlohmann::json> d = Start("--server off --clock 2027-01-05T10:00",
                                          "wait 4\ndump\n" + openGift + "wait 1\n" + dayOne + "wait 1\n" + closeGift +
                                              "wait 1\ndump\n" + openWheel + "wait 1\n" + spin + "wait 7\n" + claim +
                                              "wait 1\n" + spin + "wait 7\n" + claim + "wait 1\ndump\nwait 61\ndump\n");
    ASSERT_EQ(d.size(), 5u);
    // A new player: a gift and two spins waiting.
    EXPECT_EQ(Services(d[0])["badges"], nlohmann::json({{"dailyGift", true}, {"luckyWheel", true}}));
    EXPECT_EQ(Services(d[1])["badges"]["dailyGift"], false) << "the gift was taken";
    EXPECT_EQ(Services(d[2])["badges"]["luckyWheel"], false) << "no spin left";
    const nlohmann::json& pending = Services(d[2])["notifications"]["scheduled"];
    ASSERT_EQ(pending.size(), 2u) << pending.dump();
    EXPECT_EQ(pending[1]["channel"], "channel_id");
    EXPECT_EQ(pending[1]["title"], "Reward is waiting!");
    const nlohmann::json& shown = Services(d[3])["notifications"]["shown"];
    ASSERT_EQ(shown.size(), 1u) << "shown once";
    EXPECT_EQ(shown[0]["title"], "Reward is waiting!");
    EXPECT_EQ(shown[0]["text"], "Gift from for you \u2013 Tap to collect now!");
    EXPECT_EQ(Services(d[3])["notifications"]["scheduled"].size(), 1u) << "only the come-back reminder is left";
    EXPECT_NE(log_.find("reminder: Reward is waiting!"), std::string::npos) << "headless: the log shows it";

    // The next day, 24 hours after the claim: the next gift waits again.
    d = Start("--server off --clock 2027-01-06T10:01", "wait 4\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(Services(d[0])["badges"]["dailyGift"], true);
}

TEST_F(ServicesRunTest, EventsOfAStartWithoutAServerArriveAtTheNextStartNamedOnlyByTheHashedDevice) {
    // A run with the server down: its events wait in the file.
    std::vector<nlohmann::json> d = Start("--server " + DownServer() + " --clock 2027-01-05T10:00 --autoplay", "");
    ASSERT_FALSE(d.empty());
    const std::string file = ReadFileBytes(Temp("events.jsonl"));
    EXPECT_NE(file.find("\"name\":\"login\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"name\":\"run_end\""), std::string::npos) << file;
    EXPECT_EQ(Services(d.back())["analytics"]["sent"], 0);

    // Back up: the next start sends them with its own.
    StartServer();
    d = Start("--server " + Base() + " --clock 2027-01-05T11:00", "wait 30\ndump\n");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(Services(d.back())["analytics"]["pending"], 0);
    const std::string id = ReadFileBytes(Temp("device-id"));
    const std::string key = server::DeviceKey(id.substr(0, id.find_first_of("\r\n")));
    EXPECT_EQ(QueryInt(db_.Url(), "SELECT count(*) FROM td_events WHERE name = 'login'"), 2);
    EXPECT_EQ(QueryInt(db_.Url(), "SELECT count(*) FROM td_events WHERE name = 'run_end'"), 1);
    EXPECT_EQ(QueryInt(db_.Url(), "SELECT count(*) FROM td_events WHERE device_key <> '" + key + "'"), 0);
    EXPECT_EQ(QueryInt(db_.Url(), "SELECT count(*) FROM td_push WHERE device_key = '" + key + "'"), 1)
        << "the push registration too";
    EXPECT_EQ(ReadFileBytes(Temp("events.jsonl")).find(id.substr(0, 16)), std::string::npos) << "never the id itself";
}

}  // namespace
}  // namespace td::test
