// The autoplay bot: how it reads what it sees, that it plays the real game
// through its touches, and that two runs with the same seed are the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptSession.h"
#include "app/Autoplay.h"
#include "core/Modules.h"

namespace td {
namespace {

using nlohmann::json;
using Sight = Autoplay::Sight;

// ---------------------------------------------------------------- reading rules

TEST(AutoplayReadingTest, ObstaclesReadByTheirHeightsAboveTheRunnersGround) {
    struct Case {
        const char* what;
        float yMin, yMax;
        bool sloped;
        Sight expected;
    };
    const Case cases[] = {
        {"low barrier", 0.0f, 1.0f, false, Sight::Low},
        {"high barrier", 1.4f, 3.6f, false, Sight::High},
        {"train", 0.0f, 3.6f, false, Sight::Solid},
        {"block seen from its roof level", -3.6f, 0.0f, false, Sight::Below},
        {"ramp face", -0.3f, 3.9f, true, Sight::Ramp},
        {"ramp under the feet", -3.9f, 0.2f, true, Sight::Below},
        {"knee-high but taller than a jump clears", 0.0f, 1.6f, false, Sight::Solid},
        {"hanging low enough to hit a roll", 0.9f, 3.6f, false, Sight::Solid},
    };
    for (const Case& c : cases) EXPECT_EQ(Autoplay::Classify(c.yMin, c.yMax, c.sloped), c.expected) << c.what;
}

Autoplay::Obstacle At(float zNear, float zFar, Sight sight) {
    Autoplay::Obstacle o;
    o.zNear = zNear;
    o.zFar = zFar;
    o.sight = sight;
    return o;
}

TEST(AutoplayReadingTest, ARampLeadsOntoTheTrainsCoupledBehindIt) {
    // A ramp, the body under its high end, two coupled trains, then a gap
    // and a train that has to be dodged.
    std::vector<Autoplay::Obstacle> lane = {
        At(10, 18, Sight::Ramp),     At(15, 18, Sight::Solid), At(18, 38, Sight::Solid),
        At(38.5f, 58, Sight::Solid), At(70, 90, Sight::Solid), At(20, 20.4f, Sight::Low),
    };
    Autoplay::MarkClimbable(lane);
    EXPECT_EQ(lane[1].sight, Sight::Climb);
    EXPECT_EQ(lane[2].sight, Sight::Climb);
    EXPECT_EQ(lane[3].sight, Sight::Climb);
    EXPECT_EQ(lane[4].sight, Sight::Solid) << "too far past the last train to step onto";
    EXPECT_EQ(lane[5].sight, Sight::Low) << "only solid things are climbed";

    // Without a ramp nothing is climbable, and a train before a ramp stays solid.
    std::vector<Autoplay::Obstacle> noRamp = {At(10, 30, Sight::Solid), At(30.5f, 50, Sight::Solid)};
    Autoplay::MarkClimbable(noRamp);
    EXPECT_EQ(noRamp[0].sight, Sight::Solid);
    EXPECT_EQ(noRamp[1].sight, Sight::Solid);
    std::vector<Autoplay::Obstacle> before = {At(0, 9, Sight::Solid), At(10, 18, Sight::Ramp)};
    Autoplay::MarkClimbable(before);
    EXPECT_EQ(before[0].sight, Sight::Solid);
}

TEST(AutoplaySummaryTest, TheTotalAddsUpTheRunsAndMarksNothingUnfinished) {
    AutoplayRun a;
    a.number = 1;
    a.score = 1200.4;
    a.coins = 50;
    a.distance = 900;
    a.powerUps = 2;
    a.crashes[static_cast<size_t>(CrashKind::Front)] = 1;
    a.secondChances = 1;
    a.frames = 600;
    a.seconds = 10;
    a.finished = true;
    AutoplayRun b = a;
    b.number = 2;
    b.crashes = {};
    b.crashes[static_cast<size_t>(CrashKind::Fell)] = 1;
    b.finished = false;

    EXPECT_EQ(AutoplayRunLine(a),
              "autoplay run 1: score 1200 coins 50 distance 900 power-ups 2 crashes 1 (front 1, back 0, side 0, "
              "caught 0, fell 0, shot 0) second-chances 1 stumbles 0 frames 600 seconds 10.00");
    EXPECT_NE(AutoplayRunLine(b).find("fell 1, shot 0) "), std::string::npos);
    EXPECT_NE(AutoplayRunLine(b).find(" (unfinished)"), std::string::npos);
    EXPECT_EQ(AutoplayTotalLine({a, b}),
              "autoplay total: runs 2 score 2401 coins 100 distance 1800 power-ups 4 crashes 2 (front 1, back 0, "
              "side 0, caught 0, fell 1, shot 0) second-chances 2 stumbles 0 frames 1200 seconds 20.00 "
              "mean-seconds-per-run 10.00");
    EXPECT_NE(AutoplayTotalLine({}).find("runs 0 "), std::string::npos);
}

// ---------------------------------------------------------------- whole runs

std::string TempDir(const std::string& name) { return dash_run::TempFolder("autoplay_" + name); }

// A profile saved the way the game saves it: a new player's, the guide
// done, then what `set` changes and saves. One per run: a run writes to it.
std::string SavedProfile(const std::string& name, const std::function<void()>& set) {
    const std::string prefs = TempDir(name) + "/profile.sqlite";
    script_session::SaveProfile(prefs, [&] {
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        set();
    });
    return prefs;
}

// A returning player's profile: the guide done, keys for second chances.
std::string ReturningPlayer(const std::string& name) {
    return SavedProfile(name, [] {
        Modules::totalKey = 6;
        Modules::SaveKey();
    });
}

struct Played {
    int status = -1;
    std::string out;          // the summary
    std::vector<json> dumps;  // one every few seconds, and the last
    std::string rawDumps;
};

// One headless autoplay run in its own process, started at once and
// collected with Finish(), so that runs can play side by side.
class DashRun {
public:
    DashRun(const std::string& args, const std::string& name, double seconds, double every = 5)
        : dir_(TempDir(name)), process_(Args(args, dir_, seconds, every)) {}
    Played Finish() {
        Played p;
        const dash_run::Exit e = process_.Finish();
        p.status = e.status;
        p.out = e.out;
        p.rawDumps = dash_run::ReadFileBytes(dir_ + "/dumps.jsonl");
        p.dumps = dash_run::DumpLines(p.rawDumps);
        return p;
    }

private:
    // The command line, once the script of dumps every `every` seconds is written.
    static std::string Args(const std::string& args, const std::string& dir, double seconds, double every) {
        std::ostringstream script;
        for (int i = 0; i < static_cast<int>(seconds / every); ++i) script << "wait " << every << "\ndump\n";
        dash_run::WriteFileBytes(dir + "/dumps.txt", script.str());
        return "--headless --autoplay " + args + " --seconds " + std::to_string(seconds) + " --script " + dir +
               "/dumps.txt --dump-state " + dir + "/dumps.jsonl 2>" + dir + "/stderr.txt";
    }

    std::string dir_;
    dash_run::Process process_;
};

Played Play(const std::string& args, const std::string& name, double seconds, double every = 5) {
    return DashRun(args, name, seconds, every).Finish();
}

// FNV-1a over the text of a dump.
TEST(AutoplayReadingTest, TheRampsOwnBodyIsPartOfTheClimbHoweverItReads) {
    // Halfway up a ramp the solid under its high end stands lower than the
    // runner's feet and reads as a low barrier; it is still the ramp, not
    // something to jump. A low barrier just past the ramp's end is one.
    std::vector<Autoplay::Obstacle> lane = {
        At(10, 18, Sight::Ramp),   At(15, 17.9f, Sight::Low),  At(18, 38, Sight::Solid),
        At(18.6f, 19, Sight::Low), At(40, 40.4f, Sight::High),
    };
    Autoplay::MarkClimbable(lane);
    EXPECT_EQ(lane[1].sight, Sight::Climb) << "the body under the face";
    EXPECT_EQ(lane[2].sight, Sight::Climb);
    EXPECT_EQ(lane[3].sight, Sight::Low) << "past the ramp's end: a real barrier";
    EXPECT_EQ(lane[4].sight, Sight::High);

    // Seen from below (a roof level), nothing under the ramp is remarked.
    std::vector<Autoplay::Obstacle> below = {At(10, 18, Sight::Ramp), At(12, 14, Sight::Below)};
    Autoplay::MarkClimbable(below);
    EXPECT_EQ(below[1].sight, Sight::Below);
}

uint64_t Hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

uint64_t StateHash(const Played& p) { return p.dumps.empty() ? 0 : Hash(p.dumps.back().dump()); }

constexpr double kSeconds = 45;  // some 2700 frames at 60 a second

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    DashRun runA("--seed 5 --prefs " + ReturningPlayer("a"), "a", kSeconds);
    DashRun runB("--seed 5 --prefs " + ReturningPlayer("b"), "b", kSeconds);
    DashRun runC("--seed 6 --prefs " + ReturningPlayer("c"), "c", kSeconds);
    const Played a = runA.Finish(), b = runB.Finish(), c = runC.Finish();
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    ASSERT_EQ(c.status, 0);
    ASSERT_GE(a.dumps.size(), 8u);
    EXPECT_EQ(a.dumps.back()["frame"], 2700);
    // Bit for bit: every dump along the way, and the bot's summary.
    EXPECT_EQ(a.rawDumps, b.rawDumps);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(StateHash(a), StateHash(b));
    EXPECT_NE(StateHash(a), StateHash(c));
}

TEST(AutoplayRunTest, TheBotPlaysTheRunThroughItsTouches) {
    const Played p = Play("--seed 3 --prefs " + ReturningPlayer("play"), "play", 40);
    ASSERT_EQ(p.status, 0);
    ASSERT_FALSE(p.dumps.empty());
    // It tapped to play, and the run is on (or over, if it crashed late).
    bool played = false;
    for (const json& d : p.dumps) played |= d["statusGame"] == 2;
    EXPECT_TRUE(played);
    const json& last = p.dumps.back();
    const json& moves = last["autoplay"]["gestures"];
    EXPECT_GE(moves["taps"].get<int>(), 1);
    EXPECT_GE(moves["left"].get<int>() + moves["right"].get<int>(), 1);
    EXPECT_GE(moves["up"].get<int>() + moves["down"].get<int>(), 1);
    // What it did shows in the game: the runner changed lanes at some dump,
    // coins came in and the score rose.
    bool offCentre = false;
    for (const json& d : p.dumps)
        if (d["hero"].is_object()) offCentre |= d["hero"]["numberLaneOld"] != 0;
    EXPECT_TRUE(offCentre);
    double score = 0;
    int coins = 0;
    for (const json& d : p.dumps) {
        score = std::max(score, d["scorePlayer"].get<double>());
        coins = std::max(coins, d["coinPlayer"].get<int>());
    }
    EXPECT_GT(score, 100);
    EXPECT_GT(coins, 5);
    // One line for the run (cut short by the limit) and the total.
    EXPECT_NE(p.out.find("autoplay run 1: score "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("autoplay total: runs "), std::string::npos) << p.out;
}

TEST(AutoplayRunTest, ATiredBotLetsItsRunEndLongBeforeTheSessionDoes) {
    // Past its time the bot stops steering and lets the second chance
    // lapse: the run ends on its own, long before the session's limit.
    const Played p = Play("--seed 3 --autoplay-tires 8 --prefs " + ReturningPlayer("tired"), "tired", 60);
    ASSERT_EQ(p.status, 0);
    ASSERT_FALSE(p.dumps.empty());
    const json& played = p.dumps.back()["autoplay"]["played"];
    ASSERT_TRUE(played.is_array());
    ASSERT_FALSE(played.empty());
    const json& first = played.front();
    EXPECT_TRUE(first["finished"].get<bool>());
    EXPECT_GE(first["seconds"].get<double>(), 8);
    EXPECT_LT(first["seconds"].get<double>(), 40) << "it crashed soon after tiring";
}

// A returning player whose last run stopped at a given place on the track:
// the next run resumes there, so where it starts is the profile's.
std::string ResumingPlayer(const std::string& name, int indexRun, float point, const std::string& codes) {
    return SavedProfile(name, [&] {
        Modules::indexRunTerrain = indexRun;
        Modules::SaveIndexRunTerrain();
        Modules::pointRunTerrain = point;
        Modules::SavePointRunTerrain();
        Modules::listCodeTerrain = codes;
        Modules::SaveCodeRunTerrain();
    });
}

TEST(AutoplayRunTest, ABalloonTakenAsAPowerUpRunsOutStillLandsAndTheRunEnds) {
    // A long soak's session that never ended: resumed from where the
    // profile's last run stopped, the runner takes a balloon just as a
    // power-up runs out. The power-up's running clip cut the balloon's
    // pick-up clip, whose end starts the rise, and the game stood in the air
    // status for good with the track still. The balloon must still fly and
    // land, and the tired bot's run end as every other does.
    const Played p =
        Play("--seed 227 --autoplay-tires 90 --prefs " + ResumingPlayer("balloon", 5, -1.555f, "C02;C06;C03;C07"),
             "balloon", 300, 2);
    ASSERT_EQ(p.status, 0);
    ASSERT_FALSE(p.dumps.empty());
    // The balloon was taken and the runner came back down from it.
    int flights = 0;
    double longestInTheAir = 0, since = 0;
    for (size_t k = 1; k < p.dumps.size(); ++k) {
        const bool wasUp = p.dumps[k - 1]["statusGame"] == 4, up = p.dumps[k]["statusGame"] == 4;
        const double t = p.dumps[k]["time"].get<double>();
        if (up && !wasUp) since = t;
        if (up) longestInTheAir = std::max(longestInTheAir, t - since);
        if (wasUp && !up) ++flights;
    }
    EXPECT_GE(flights, 1) << "a balloon flight that landed";
    EXPECT_LT(longestInTheAir, 30) << "seconds in the air status";
    const json& played = p.dumps.back()["autoplay"]["played"];
    ASSERT_TRUE(played.is_array());
    ASSERT_FALSE(played.empty()) << "the first run never ended:\n" << p.out;
    EXPECT_TRUE(played.front()["finished"].get<bool>());
    EXPECT_LT(played.front()["seconds"].get<double>(), 150) << "it ended soon after the bot tired";
}

TEST(AutoplayRunTest, AFreshPlayerIsTakenThroughTheGuide) {
    // A new profile starts with the guide's run: left, right, up, down,
    // then the double tap for the board, each when the guide asks for it,
    // and last the head-start button, which ends the guide for good.
    const Played p = Play("--seed 2", "fresh", 20);
    ASSERT_EQ(p.status, 0);
    ASSERT_FALSE(p.dumps.empty());
    const json& last = p.dumps.back();
    EXPECT_EQ(last["stepGuide"].get<int>(), 6);
    EXPECT_EQ(last["gameGuide"], "NO");
    EXPECT_EQ(last["totalHeadStart"].get<int>(), 2) << "the guide's head start is spent from the stock";
    EXPECT_GE(last["autoplay"]["gestures"]["board"].get<int>(), 1);
}

TEST(AutoplayRunTest, ANewPlayersLongRunMeetsTheWholeWorld) {
    // Ten minutes from a new profile, the state looked at twice a second.
    const Played p = Play("--seed 1", "world", 600, 0.5);
    ASSERT_EQ(p.status, 0);
    ASSERT_GT(p.dumps.size(), 1000u);

    std::set<int> normalSeen;
    bool flewHigh = false, trainLit = false, trainDrove = false;
    std::set<double> bendsSeen;
    int flights = 0;
    for (size_t i = 0; i < p.dumps.size(); ++i) {
        const json& d = p.dumps[i];
        const json& t = d["terrain"];
        const json& sky = d["sky"];
        ASSERT_TRUE(t.is_object() && sky.is_object());
        const int status = d["statusGame"].get<int>();
        const int set = t["indexScenesNow"].get<int>();
        const json& normal = t["listIndexScenesNormal"];
        if (status == 2 && std::find(normal.begin(), normal.end(), set) != normal.end()) normalSeen.insert(set);
        if (status == 2) bendsSeen.insert(sky["bend"][0].get<double>());
        // High in the balloon the fog has closed in and the far city faded.
        const double y = d["hero"].is_object() ? d["hero"]["position"][1].get<double>() : 0;
        if (status == 4 && y > 40) {
            EXPECT_TRUE(sky["heightFog"].get<bool>());
            EXPECT_LT(sky["fogEnd"].get<double>(), 90);
            EXPECT_LT(sky["fakeCityAlpha"].get<double>(), 0.25);
            flewHigh = true;
        }
        if (i > 0 && p.dumps[i - 1]["statusGame"] == 4 && status == 2) {
            ++flights;
            const bool fogBack = !sky["heightFog"].get<bool>() && sky["fakeCityAlpha"].get<double>() == 1 &&
                                 sky["fogEnd"].get<double>() > 150;
            EXPECT_TRUE(fogBack) << "fog and backdrop back after the landing at " << d["time"];
        }
        // A train that drives at the runner: it closes faster than what
        // stands on its segment, and lights up when it finds the runner.
        if (i == 0 || status != 2 || p.dumps[i - 1]["statusGame"] != 2) continue;
        for (const json& b : d["barriers"]) {
            if (b["speedMove"].get<double>() >= 0) continue;
            trainLit |= b["lightsOn"] == true;
            for (const json& was : p.dumps[i - 1]["barriers"]) {
                if (was["segment"] != b["segment"] || was["name"] != b["name"] ||
                    was["position"][0] != b["position"][0])
                    continue;
                const double own = was["position"][2].get<double>() - b["position"][2].get<double>();
                for (const json& still : d["barriers"]) {
                    if (still["segment"] != b["segment"] || still["speedMove"].get<double>() != 0) continue;
                    for (const json& stillWas : p.dumps[i - 1]["barriers"])
                        if (stillWas["segment"] == still["segment"] && stillWas["position"] != still["position"] &&
                            stillWas["name"] == still["name"] && stillWas["position"][0] == still["position"][0]) {
                            const double track =
                                stillWas["position"][2].get<double>() - still["position"][2].get<double>();
                            if (track > 0 && own > track * 1.1) trainDrove = true;
                        }
                }
            }
        }
    }
    EXPECT_GE(normalSeen.size(), 2u) << "normal scenery sets the runner ran on";
    EXPECT_GE(flights, 1) << "balloon flights that landed";
    EXPECT_TRUE(flewHigh);
    EXPECT_TRUE(trainDrove) << "a train moved toward the runner faster than the track";
    EXPECT_TRUE(trainLit);
    EXPECT_GE(p.dumps.back()["sounds"].value("Horn", 0), 1);
    EXPECT_GT(bendsSeen.size(), 20u) << "the bend wanders while running";
}

TEST(AutoplayRunTest, TenMinutesFromANewProfileShowThePetAllAlongAndTheBossAfterItsFirstPeriod) {
    // A new player's ten minutes, a dump every second: the guide's run and
    // whatever follows, as the bot plays them.
    const Played p = Play("--seed 1", "ten-minutes", 600, 1);
    ASSERT_EQ(p.status, 0);
    ASSERT_GE(p.dumps.size(), 590u);
    int playing = 0, hovering = 0, bossDumps = 0;
    double sideways = 0;     // how far across from the runner, added up
    double longestWait = 0;  // the boss timer's highest reading before the first boss
    bool bossSeen = false;
    for (const json& d : p.dumps) {
        if (d["statusGame"] != 2 || !d["hero"].is_object()) continue;
        ++playing;
        const json& f = d["flyers"];
        // The pet a new player has, over the runner.
        ASSERT_TRUE(f["pet"].is_object()) << "at " << d["time"];
        EXPECT_EQ(f["pet"]["name"], "Pet_0");
        const json& at = d["hero"]["position"];
        const json& pet = f["pet"]["position"];
        const double dx = pet[0].get<double>() - at[0].get<double>();
        const double dy = pet[1].get<double>() - at[1].get<double>();
        const double dz = pet[2].get<double>() - at[2].get<double>();
        // In sight over the track: at most a lane aside while it catches up.
        if (std::abs(dx) < 5.5 && dy > 3.0 && dy < 9.0 && std::abs(dz + 2.6) < 0.5) ++hovering;
        sideways += std::abs(dx);
        if (f["boss"].is_object()) {
            ++bossDumps;
            if (!bossSeen) {
                bossSeen = true;
                EXPECT_GE(longestWait, 120) << "the first boss comes after 122 s of play";
            }
            const json& boss = f["boss"]["position"];
            EXPECT_NEAR(boss[2].get<double>() - at[2].get<double>(), 20, 3) << "ahead of the runner";
        } else if (!bossSeen) {
            longestWait = std::max(longestWait, d["hero"]["timerSetPosBoss"].get<double>());
        }
    }
    ASSERT_GT(playing, 300);
    // Behind for a moment as a flight takes off or comes down, over the
    // runner otherwise.
    EXPECT_GT(hovering, playing * 8 / 10) << hovering << " of " << playing;
    EXPECT_LT(sideways / playing, 1.5) << "it follows the runner from lane to lane";
    EXPECT_TRUE(bossSeen);
    EXPECT_GE(bossDumps, 2) << "a volley lasts 2.5 s";
    const json& last = p.dumps.back();
    EXPECT_GE(last["flyers"]["shotsFired"].get<int>(), 3) << "a volley fires every 0.7 s";
}

}  // namespace
}  // namespace td
