// A score proved as a player's game proves it: the real tarvelo-dash,
// headless, plays against a real tarvelo-server on loopback (its replay
// workers too). After the server takes the score post of a new best, the
// game sends the session's recording on its own, and the server, replaying
// it, marks the score verified. The recording the session wrote holds the
// server's replies, so it replays to the same final state with no server.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Sanitize.h"
#include "ServerTestSupport.h"
#include "app/Recording.h"

namespace td::test {
namespace {

using nlohmann::json;

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

json LastDump(const std::string& path) {
    std::istringstream lines(ReadAll(path));
    json last;
    for (std::string l; std::getline(lines, l);)
        if (!l.empty()) last = json::parse(l);
    last.erase("autoplay");  // the bot's own book: a replay has no bot
    return last;
}

class ProofRun : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>(GetParam());
        if (!db_->Available()) GTEST_SKIP() << "TD_PG_URL is not set";
        server::ServerOptions o = QuietTestOptions();
        o.replayWorker = TD_SERVER_BIN;
        o.replayWorkers = 1;
        std::string error;
        store_ = server::OpenStore(db_->Url(), o.dbConnections, &error);
        ASSERT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, o);
        ASSERT_GT(server_->Port(), 0);
        dir_ = std::filesystem::path(::testing::TempDir()) / ("td_proof_" + std::to_string(getpid()) + GetParam());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string Temp(const std::string& name) const { return (dir_ / name).string(); }

    // The program's exit status; its log in "err.txt".
    int Run(const std::string& args) {
        const std::string cmd =
            std::string(TD_DASH_BINARY) + " --headless " + args + " >/dev/null 2>" + Temp("err.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
    std::filesystem::path dir_;
};

TEST_P(ProofRun, ANewBestIsSentWithItsRecordingAndTheServerVerifiesIt) {
    // A returning player with no best yet: the session's first run is one.
    const std::string prefs = Temp("profile.sqlite");
    ASSERT_EQ(std::system((std::string(TD_MAKE_PROFILE) + " --best 0 " + prefs + " 0 >/dev/null").c_str()), 0);
    // Many frames to a second of game time keep the game's own request
    // deadlines generous on a busy machine.
    ASSERT_EQ(Run("--fps 240 --autoplay --autoplay-tires 6 --seconds 40 --seed 7 --prefs " + prefs +
                  " --server http://127.0.0.1:" + std::to_string(server_->Port()) + " --record " +
                  Temp("session.tdrec") + " --dump-state " + Temp("played.jsonl")),
              0)
        << ReadAll(Temp("err.txt"));
    const std::string log = ReadAll(Temp("err.txt"));

    const DecodedRecording d = LoadRecording(Temp("session.tdrec"));
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_GE(d.recording.runs.size(), 2u) << "the bot finished two runs at least";
    long long best = 0;
    for (const RecordedRun& r : d.recording.runs) best = std::max(best, r.score);
    ASSERT_GT(best, 0);

    // The device's own score row, proved: the best of the session, once.
    std::string id = ReadAll(Temp("device-id"));
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(store_->VerifiedScore(server::DeviceKey(id)), best) << log;
    EXPECT_NE(log.find("score " + std::to_string(best) + " verified by the server"), std::string::npos) << log;
    size_t sent = 0;
    for (size_t at = 0; (at = log.find("sent for proof", at)) != std::string::npos; ++at) ++sent;
    EXPECT_EQ(sent, 1u) << "a best already proved is not sent again: " << log;

    // The session's replies are in its recording: it replays with no
    // server to the same final state, services and all.
    ASSERT_EQ(Run("--replay " + Temp("session.tdrec") + " --dump-state " + Temp("replayed.jsonl")), 0)
        << ReadAll(Temp("err.txt"));
    const json played = LastDump(Temp("played.jsonl")), replayed = LastDump(Temp("replayed.jsonl"));
    for (const auto& [key, value] : played.items()) EXPECT_EQ(replayed.value(key, json()), value) << key;
}

// The window plays on real time, on the same fixed frames a replay runs:
// its new best is proved the same way.
TEST_P(ProofRun, AWindowsRunIsProvedToo) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "one backend is enough for the window";
    const std::string prefs = Temp("profile.sqlite");
    ASSERT_EQ(std::system((std::string(TD_MAKE_PROFILE) + " --best 0 " + prefs + " 0 >/dev/null").c_str()), 0);
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + std::string(TD_DASH_BINARY) +
                            " --autoplay --autoplay-tires 6 --seconds 24 --seed 7 --prefs " + prefs +
                            " --server http://127.0.0.1:" + std::to_string(server_->Port()) + " >" + Temp("out.txt") +
                            " 2>" + Temp("err.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(Temp("err.txt"));
    const std::string log = ReadAll(Temp("err.txt"));
    if (log.find("render: OpenGL ES") == std::string::npos) GTEST_SKIP() << "no window here: " << log;
    // The best of the runs the bot finished (its summary, a line a run).
    std::istringstream out(ReadAll(Temp("out.txt")));
    long long best = 0;
    for (std::string line; std::getline(out, line);)
        if (line.rfind("autoplay run ", 0) == 0 && line.find("(unfinished)") == std::string::npos)
            best = std::max(best, std::atoll(line.c_str() + line.find("score ") + 6));
    ASSERT_GT(best, 0) << ReadAll(Temp("out.txt"));
    std::string id = ReadAll(Temp("device-id"));
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    EXPECT_EQ(store_->VerifiedScore(server::DeviceKey(id)), best) << log;
}

INSTANTIATE_TEST_SUITE_P(Backends, ProofRun, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace td::test
