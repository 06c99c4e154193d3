// Recordings: a headless session recorded and replayed in another process
// ends in the same state; a touch moved by one frame makes another run; the
// file refuses damage; a checked-in recording's final state is pinned.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptSession.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/PlayerData.h"
#include "app/Recording.h"
#include "core/Modules.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/ProfileLoad.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string TempDir(const std::string& name) { return dash_run::TempFolder("replay_" + name); }

using dash_run::ReadFileBytes;
using dash_run::WriteFileBytes;

// A returning player's profile (the guide done, keys for second chances, a
// worn board and an upgrade), saved the way the game saves it.
std::string ReturningPlayer(const std::string& dir) {
    const std::string prefs = dir + "/profile.sqlite";
    script_session::SaveProfile(prefs, [] {
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        Modules::totalKey = 7;
        Modules::SaveKey();
        Modules::levelUpgradeMagnet = 2;
        Modules::SaveLevelMagnet();
    });
    return prefs;
}

struct Result {
    int status = -1;
    std::string out, err;
    json last;  // the final dump
};

// tarvelo-dash in its own process, started at once and collected with
// Finish(), so that sessions play side by side.
class Dash {
public:
    Dash(const std::string& args, const std::string& dir)
        : dir_(dir), process_(args + " --dump-state " + dir + "/dumps.jsonl 2>" + dir + "/stderr.txt") {}
    Result Finish() {
        Result r;
        const dash_run::Exit e = process_.Finish();
        r.status = e.status;
        r.out = e.out;
        r.err = ReadFileBytes(dir_ + "/stderr.txt");
        const std::vector<json> dumps = dash_run::DumpLines(ReadFileBytes(dir_ + "/dumps.jsonl"));
        if (!dumps.empty()) r.last = dumps.back();
        return r;
    }

private:
    std::string dir_;
    dash_run::Process process_;
};

// The game's state in a final dump, without the bot's own bookkeeping
// (a replay has no bot).
json GameState(json dump) {
    dump.erase("autoplay");
    return dump;
}

// "autoplay run N: score S coins C ..." lines of finished runs.
struct BotRun {
    long long score = 0, coins = 0;
    int powerUps = 0, crashes = 0, secondChances = 0;
};
std::vector<BotRun> FinishedRuns(const std::string& summary) {
    std::vector<BotRun> runs;
    const std::regex line(
        R"(autoplay run \d+: score (\d+) coins (\d+) distance \d+ power-ups (\d+) crashes (\d+) .*second-chances (\d+) .*)");
    std::istringstream in(summary);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line) || l.find("(unfinished)") != std::string::npos) continue;
        runs.push_back({std::stoll(m[1]), std::stoll(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    return runs;
}

// ---------------------------------------------------------------- the file

Recording Sample() {
    Recording r;
    r.contentVersion = 0x1234567890abcdefull;
    r.fps = 30;
    r.seed = 987654321012ull;
    r.width = 1080;
    r.height = 2400;
    r.fullStart = true;
    r.clock = {2027, 1, 5, 10, 30, 15, 0};
    r.frames = 900;
    r.sameDevice = false;
    r.profile = {
        {"SaveKey", std::string("12"), true}, {"SaveTotalUseGame", 3, false}, {"Name", std::string("Åsa"), false}};
    RecordedRun run;
    run.startFrame = 100;
    run.endFrame = 800;
    run.score = 4321;
    run.scoreBits = 0x4587080a;
    run.coins = 77;
    run.hero = "002";
    run.board = "003";
    run.pet = "1";
    run.upgrades[2] = 3;
    run.stock[1] = 12;
    r.runs = {run};
    RecordedEvent down, move, lift, back, clock;
    down.position = {240, 400};
    move.phase = TouchPhase::Moved;
    move.position = {0.1f, -17.375f};  // not in eighths: kept whole
    lift.phase = TouchPhase::Ended;
    lift.finger = 3;
    lift.position = {-40.5f, 1e6f};
    back.kind = RecordedEvent::Kind::Key;
    back.key = Key::Back;
    clock.kind = RecordedEvent::Kind::Clock;
    clock.clockSeconds = -3 * 3600.0;
    r.input = {{0, {down}}, {1, {move, lift}}, {450, {back, clock}}, {899, {down}}};
    return r;
}

TEST(RecordingFileTest, EveryFieldComesBackAsWritten) {
    const Recording r = Sample();
    const DecodedRecording d = DecodeRecording(EncodeRecording(r));
    ASSERT_TRUE(d.ok) << d.error;
    const Recording& b = d.recording;
    EXPECT_EQ(b.contentVersion, r.contentVersion);
    EXPECT_EQ(b.fps, 30);
    EXPECT_EQ(b.seed, r.seed);
    EXPECT_EQ(b.width, 1080);
    EXPECT_EQ(b.height, 2400);
    EXPECT_TRUE(b.fullStart);
    EXPECT_FALSE(b.sameDevice);
    EXPECT_EQ(b.clock, r.clock);
    EXPECT_EQ(b.frames, 900);
    ASSERT_EQ(b.profile.size(), 3u);
    EXPECT_EQ(std::get<std::string>(b.profile[0].value), "12");
    EXPECT_TRUE(b.profile[0].enciphered);
    EXPECT_EQ(std::get<int>(b.profile[1].value), 3);
    EXPECT_EQ(std::get<std::string>(b.profile[2].value), "Åsa");
    ASSERT_EQ(b.runs.size(), 1u);
    EXPECT_EQ(b.runs[0].endFrame, 800);
    EXPECT_EQ(b.runs[0].scoreBits, 0x4587080au);
    EXPECT_EQ(b.runs[0].hero, "002");
    EXPECT_EQ(b.runs[0].upgrades[2], 3);
    EXPECT_EQ(b.runs[0].stock[1], 12);
    ASSERT_EQ(b.input.size(), r.input.size());
    for (size_t i = 0; i < r.input.size(); ++i) {
        EXPECT_EQ(b.input[i].frame, r.input[i].frame);
        ASSERT_EQ(b.input[i].events.size(), r.input[i].events.size());
        for (size_t k = 0; k < r.input[i].events.size(); ++k) {
            const RecordedEvent &x = r.input[i].events[k], &y = b.input[i].events[k];
            EXPECT_EQ(y.kind, x.kind);
            EXPECT_EQ(y.finger, x.finger);
            EXPECT_EQ(y.phase, x.phase);
            // Bit for bit, whether kept in eighths or whole.
            EXPECT_EQ(std::bit_cast<uint32_t>(y.position.x), std::bit_cast<uint32_t>(x.position.x)) << i << k;
            EXPECT_EQ(std::bit_cast<uint32_t>(y.position.y), std::bit_cast<uint32_t>(x.position.y)) << i << k;
            EXPECT_EQ(y.key, x.key);
            EXPECT_EQ(y.clockSeconds, x.clockSeconds);
        }
    }
}

// A recording of the first version (no language, no server) written again
// keeps its layout: it decodes to the same runs and input, not to a shifted
// profile.
TEST(RecordingFileTest, AFirstVersionRecordingWrittenAgainReadsTheSame) {
    Recording r = Sample();
    r.version = 1;
    r.language.clear();
    r.server.clear();
    const DecodedRecording once = DecodeRecording(EncodeRecording(r));
    ASSERT_TRUE(once.ok) << once.error;
    const DecodedRecording twice = DecodeRecording(EncodeRecording(once.recording));
    ASSERT_TRUE(twice.ok) << twice.error;
    EXPECT_EQ(twice.recording.version, 1u);
    EXPECT_EQ(twice.recording.profile.size(), r.profile.size());
    EXPECT_EQ(twice.recording.runs.size(), r.runs.size());
    EXPECT_EQ(twice.recording.input.size(), r.input.size());
}

TEST(RecordingFileTest, DamagedCutOrForeignFilesAreRefusedWithAReason) {
    const std::string good = EncodeRecording(Sample());
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    Recording later = Sample();
    later.version = kRecordingVersion + 1;
    const std::string newer = EncodeRecording(later);
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a recording"},
        {"another file", "\x89PNG\r\n\x1a\n0000000000", "not a recording"},
        {"cut short", good.substr(0, good.size() - 5), "checksum"},
        {"cut in half", good.substr(0, good.size() / 2), "checksum"},
        {"one bit changed", flipped, "checksum"},
        {"a later version", newer, "version"},
        {"too large", good + std::string(kMaxRecordingBytes, '\0'), "larger than"},
    };
    for (const auto& c : cases) {
        const DecodedRecording d = DecodeRecording(c.bytes);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
    }
}

// ---------------------------------------------------------------- whole sessions

constexpr int kSeeds = 20;
constexpr double kSeconds = 50;  // some 3000 frames at 60 a second
constexpr double kTires = 18;    // runs end, so there are several to prove

TEST(ReplayRunTest, TwentySeedsReplayToTheSameFinalStateWithTheirRunsProved) {
    struct Session {
        std::string dir;
        std::unique_ptr<Dash> dash;
        Result recorded, replayed;
    };
    std::vector<Session> sessions(kSeeds);
    const auto playAll = [&](auto&& argsOf, Result Session::*into) {
        // A few at a time: CI has two cores.
        for (size_t first = 0; first < sessions.size(); first += 4) {
            for (size_t i = first; i < std::min(first + 4, sessions.size()); ++i)
                sessions[i].dash = std::make_unique<Dash>(argsOf(i), sessions[i].dir);
            for (size_t i = first; i < std::min(first + 4, sessions.size()); ++i) {
                sessions[i].*into = sessions[i].dash->Finish();
                sessions[i].dash.reset();
            }
        }
    };
    for (int i = 0; i < kSeeds; ++i) sessions[i].dir = TempDir("seed" + std::to_string(i + 1));
    // Half the sessions the bot plays (it dodges well and picks up power-ups;
    // tired, it crashes); the other half a player who hardly steers and taps
    // where the second-chance and the first-bonus buttons stand, so runs
    // crash, buy second chances with keys, and start again.
    const auto args = [&](size_t i) {
        const Session& s = sessions[i];
        std::string common = "--headless --seconds " + std::to_string(kSeconds) + " --seed " + std::to_string(i + 1) +
                             " --prefs " + ReturningPlayer(s.dir) + " --record " + s.dir + "/run.tdrec";
        if (i % 2 == 0) return common + " --autoplay --autoplay-tires " + std::to_string(kTires);
        std::ofstream script(s.dir + "/taps.txt");
        static const char* kSwipes[] = {"left", "right", "up", "down"};
        for (int k = 0; k < 50; ++k) {
            // The second-chance button, then where the not-enough-keys
            // dialog has its cancel, and the results' play button.
            script << "wait 0.5\ntap 240 340\nwait 0.3\ntap 320 360\nwait 0.3\ntap 360 64\n";
            if (k % 4 == static_cast<int>(i % 4)) script << "wait 0.3\nswipe " << kSwipes[(k + i) % 4] << "\n";
        }
        return common + " --script " + s.dir + "/taps.txt";
    };
    playAll(args, &Session::recorded);
    // The replays start from the recordings alone: the profile file goes.
    for (Session& s : sessions) fs::remove(s.dir + "/profile.sqlite");
    playAll([&](size_t i) { return "--replay " + sessions[i].dir + "/run.tdrec"; }, &Session::replayed);

    int powerUps = 0, crashes = 0, secondChances = 0, proved = 0;
    for (int i = 0; i < kSeeds; ++i) {
        const Session& s = sessions[i];
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        ASSERT_EQ(s.recorded.status, 0) << s.recorded.err;
        ASSERT_EQ(s.replayed.status, 0) << s.replayed.err;
        ASSERT_TRUE(s.recorded.last.is_object());
        EXPECT_EQ(s.recorded.last["frame"], 3000);
        EXPECT_EQ(GameState(s.recorded.last), GameState(s.replayed.last));

        // The recording holds every finished run with what the bot saw it bank.
        const std::string bytes = ReadFileBytes(s.dir + "/run.tdrec");
        const DecodedRecording d = DecodeRecording(bytes);
        ASSERT_TRUE(d.ok) << d.error;
        const RecordedRun* lastRun = d.recording.runs.empty() ? nullptr : &d.recording.runs.back();
        if (i % 2 == 1) {
            // Each run banked its coins: the profile's total moved by them,
            // and the second chances bought took their keys.
            ASSERT_NE(lastRun, nullptr);
            long long coins = 0;
            for (const RecordedRun& run : d.recording.runs) coins += run.coins;
            EXPECT_GE(s.recorded.last["totalCoin"].get<long long>(), coins);
            if (s.recorded.last["totalKey"].get<int>() < 7) ++secondChances;
            crashes += static_cast<int>(d.recording.runs.size());
            proved += static_cast<int>(d.recording.runs.size());
            continue;
        }
        const std::vector<BotRun> bot = FinishedRuns(s.recorded.out);
        ASSERT_EQ(d.recording.runs.size(), bot.size()) << s.recorded.out;
        for (size_t k = 0; k < bot.size(); ++k) {
            EXPECT_EQ(d.recording.runs[k].score, bot[k].score) << "run " << k + 1;
            EXPECT_EQ(d.recording.runs[k].coins, bot[k].coins) << "run " << k + 1;
            EXPECT_LT(d.recording.runs[k].startFrame, d.recording.runs[k].endFrame);
            EXPECT_EQ(d.recording.runs[k].upgrades[2], 2) << "the magnet's level it started with";
            powerUps += bot[k].powerUps;
            crashes += bot[k].crashes;
            secondChances += bot[k].secondChances;
            ++proved;
        }
        // A recording travels (to the server, to watchers): it never holds
        // the device's id.
        const std::string id = ReadFileBytes(s.dir + "/device-id").substr(0, 32);
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(bytes.find(id), std::string::npos);
        EXPECT_EQ(bytes.find(id.substr(0, 12)), std::string::npos);
        // Compact: under 50 seconds of play in a few KiB.
        EXPECT_LT(bytes.size(), 4096u);
    }
    // What the runs met: the sessions prove something only if they did.
    EXPECT_GE(proved, kSeeds);
    EXPECT_GT(powerUps, 0);
    EXPECT_GT(crashes, 0);
    EXPECT_GT(secondChances, 0);
}

TEST(ReplayRunTest, ATouchMovedByOneFrameMakesAnotherRun) {
    const std::string dir = TempDir("moved");
    Result recorded = Dash("--headless --autoplay --autoplay-tires 8 --seconds 45 --seed 4 --prefs " +
                               ReturningPlayer(dir) + " --record " + dir + "/run.tdrec",
                           dir)
                          .Finish();
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    DecodedRecording d = LoadRecording(dir + "/run.tdrec");
    ASSERT_TRUE(d.ok) << d.error;

    // The same recording replays to the same state...
    Result same = Dash("--replay " + dir + "/run.tdrec", dir).Finish();
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(GameState(recorded.last), GameState(same.last));

    // ...and with one touch a frame later, to another: the tap that
    // started the second run (the bot's, on the menu after the first run).
    // A swipe moved by a frame often ends in the same lane and state; a run
    // that starts a frame later does not.
    Recording moved = d.recording;
    ASSERT_GE(moved.runs.size(), 1u);
    const long long secondStart = moved.runs[0].endFrame;
    bool done = false;
    for (size_t i = 0; i + 1 < moved.input.size() && !done; ++i) {
        InputFrame& f = moved.input[i];
        if (f.frame <= secondStart || f.events.size() != 2 || f.events[0].phase != TouchPhase::Began ||
            f.events[1].phase != TouchPhase::Ended || moved.input[i + 1].frame <= f.frame + 1)
            continue;
        ++f.frame;
        done = true;
    }
    ASSERT_TRUE(done) << "no tap to move";
    WriteFileBytes(dir + "/moved.tdrec", EncodeRecording(moved));
    Result other = Dash("--replay " + dir + "/moved.tdrec", dir).Finish();
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.last["frame"], recorded.last["frame"]);
    EXPECT_NE(GameState(recorded.last), GameState(other.last));
}

TEST(ReplayRunTest, AReplayRefusesOtherInputAndBadFiles) {
    const std::string dir = TempDir("refused");
    WriteFileBytes(dir + "/cut.tdrec", EncodeRecording(Sample()).substr(0, 20));
    Recording foreign = Sample();
    foreign.contentVersion = ContentVersion() ^ 1;
    WriteFileBytes(dir + "/foreign.tdrec", EncodeRecording(foreign));
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--replay " + dir + "/missing.tdrec", "cannot read the recording"},
        {"--replay " + dir + "/cut.tdrec", "cut short"},
        {"--replay " + dir + "/foreign.tdrec", "other game data"},
        {"--replay " + dir + "/cut.tdrec --autoplay", "takes no other input"},
        {"--replay " + dir + "/cut.tdrec --seconds 3", "takes no other input"},
    };
    for (const auto& c : cases) {
        const Result r = Dash(c.args, dir).Finish();
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST(ReplayRunTest, EachRecordedRunReplaysInThisProcessToWhatItBanked) {
    // Two sessions, their runs replayed one after another in one process
    // (as a verifying server does): each ends with the score and coins the
    // recording says it banked, to the bit.
    std::vector<Recording> recordings;
    for (int seed : {7, 8}) {
        const std::string dir = TempDir("inproc" + std::to_string(seed));
        const Result r = Dash("--headless --autoplay --autoplay-tires 6 --seconds 40 --seed " + std::to_string(seed) +
                                  " --prefs " + ReturningPlayer(dir) + " --record " + dir + "/run.tdrec",
                              dir)
                             .Finish();
        ASSERT_EQ(r.status, 0) << r.err;
        DecodedRecording d = LoadRecording(dir + "/run.tdrec");
        ASSERT_TRUE(d.ok) << d.error;
        recordings.push_back(std::move(d.recording));
    }
    int checked = 0;
    for (const Recording& rec : recordings) {
        for (size_t i = 0; i < rec.runs.size(); ++i) {
            const ReplayedRun again = ReplayRecordedRun(rec, i);
            ASSERT_TRUE(again.ok) << again.error;
            EXPECT_TRUE(again.ended) << "run " << i + 1;
            EXPECT_EQ(again.score, rec.runs[i].score) << "run " << i + 1;
            EXPECT_EQ(again.scoreBits, rec.runs[i].scoreBits) << "run " << i + 1;
            EXPECT_EQ(again.coins, rec.runs[i].coins) << "run " << i + 1;
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
    const ReplayedRun none = ReplayRecordedRun(recordings[0], recordings[0].runs.size());
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("no run"), std::string::npos);
}

// ---------------------------------------------------------------- the pinned run

// FNV-1a over the text of the parts of the final state that a run makes:
// the counters, and where the runner, the chaser, the camera and the pet
// ended up. A change to the maths (a compiler, a flag, a reordered sum)
// moves them; remake the recording only for a change to the game itself:
//   tarvelo-dash --headless --autoplay --autoplay-tires 15 --seconds 40 --seed 11
//                --record tests/app/data/pinned.tdrec
uint64_t PinnedHash(const json& dump) {
    json part;
    for (const char* k : {"frame", "gameTime", "scorePlayer", "coinPlayer", "totalCoin", "totalKey", "totalScore",
                          "speedGame", "statusGame", "timeSaveMe", "distanceEnemy"})
        part[k] = dump.value(k, json());
    part["hero"] = dump["hero"].value("position", json());
    part["enemy"] = dump["enemy"].value("position", json());
    part["camera"] = dump["camera"].value("position", json());
    part["pet"] = dump["flyers"]["pet"].value("position", json());
    const std::string text = part.dump();
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

TEST(ReplayRunTest, TheCheckedInRecordingEndsInItsPinnedState) {
    const std::string dir = TempDir("pinned");
    const Result r = Dash(std::string("--replay ") + TD_PINNED_RECORDING, dir).Finish();
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.last.is_object());
    EXPECT_EQ(r.last["frame"], 2400);
    EXPECT_GT(r.last["totalCoin"].get<long long>(), 0);
    EXPECT_EQ(PinnedHash(r.last), 0x4aeaf938b040c8f6ull) << std::hex << PinnedHash(r.last) << " " << r.last.dump();
}

}  // namespace
}  // namespace td
