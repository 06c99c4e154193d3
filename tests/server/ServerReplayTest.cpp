// Scores proved by replay: the real server on loopback takes a recording
// the real game made, replays it in its worker processes, and marks the
// score verified only when the replay banks what was claimed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Sanitize.h"
#include "ServerTestSupport.h"
#include "app/Options.h"
#include "app/PlayerData.h"
#include "app/Recording.h"
#include "core/Modules.h"
#include "protocol/Base64.h"
#include "ui/ProfileLoad.h"

namespace td::test {
namespace {

// A returning player's profile (the guide done), saved as the game saves it.
std::string ReturningPlayer(const TempDir& dir) {
    Options o;
    o.headless = true;
    o.prefsPath = dir.File("profile.sqlite");
    Modules::ResetToDefaults();
    ProvideHeadlessServices(o);
    LoadDataSave();
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    ReleaseSessionServices();
    Modules::ResetToDefaults();
    return o.prefsPath;
}

// One recording for the whole suite: the bot plays two short runs (it tires
// after 6 s of each) on the real game.
const std::string& GameRecording() {
    static const std::string bytes = [] {
        static TempDir dir;
        const std::string path = dir.File("run.tdrec");
        const std::string cmd = std::string(TD_DASH_BIN) +
                                " --headless --autoplay --autoplay-tires 6 --seconds 40 --seed 7 --prefs " +
                                ReturningPlayer(dir) + " --record " + path + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::string();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }();
    return bytes;
}

class ServerReplay : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        log_ = std::make_unique<ThreadSafeLog>();
        db_ = std::make_unique<TestDatabase>(GetParam());
        if (!db_->Available()) GTEST_SKIP() << "TD_PG_URL is not set";
        ASSERT_FALSE(GameRecording().empty()) << "the game made no recording";
        decoded_ = DecodeRecording(GameRecording());
        ASSERT_TRUE(decoded_.ok) << decoded_.error;
        ASSERT_FALSE(decoded_.recording.runs.empty()) << "the recording holds no finished run";
        server::ServerOptions o = QuietTestOptions();
        o.replayWorker = TD_SERVER_BIN;
        o.replayWorkers = 2;
        std::string error;
        store_ = server::OpenStore(db_->Url(), o.dbConnections, &error);
        ASSERT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, o);
        ASSERT_GT(server_->Port(), 0);
    }
    const RecordedRun& FirstRun() const { return decoded_.recording.runs[0]; }

    httplib::Result PostReplay(const std::string& device, long long score, const std::string& recording, int run = 1) {
        return server_->Post("/api/replay", {{"table", "useKrandel"},
                                             {"idUser", device},
                                             {"score", std::to_string(score)},
                                             {"run", std::to_string(run)},
                                             {"replay", protocol::EncodeBase64(recording)}});
    }
    std::string PostScore(const std::string& device, long long score) {
        return server_->Text("/api/score", {{"table", "useKrandel"},
                                            {"idUser", device},
                                            {"name", "Ria"},
                                            {"avatar", "Null"},
                                            {"score", std::to_string(score)},
                                            {"country", "US"}});
    }
    std::optional<int64_t> Verified(const std::string& device) {
        return store_->VerifiedScore(server::DeviceKey(device));
    }

    std::unique_ptr<ThreadSafeLog> log_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
    DecodedRecording decoded_;
};

TEST_P(ServerReplay, AnHonestRunIsVerifiedAndEveryRunOfTheSessionToo) {
    const Recording& rec = decoded_.recording;
    for (size_t i = 0; i < rec.runs.size(); ++i) {
        const std::string device = "honest-" + std::to_string(i);
        ASSERT_EQ(PostScore(device, rec.runs[i].score), "Done");
        auto r = PostReplay(device, rec.runs[i].score, GameRecording(), static_cast<int>(i + 1));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, "Verified") << "run " << i + 1;
        EXPECT_EQ(Verified(device), rec.runs[i].score) << "run " << i + 1;
    }
    // Posts without a recording keep working, and stay unproved.
    EXPECT_EQ(PostScore("no-recording", 5000), "Done");
    EXPECT_EQ(Verified("no-recording"), std::nullopt);
}

TEST_P(ServerReplay, AHigherScoreIsNotVerifiedWhetherClaimedOrWrittenIntoTheRecording) {
    const long long honest = FirstRun().score;
    // The same recording with a higher claim.
    ASSERT_EQ(PostScore("boaster", honest + 5000), "Done");
    auto r = PostReplay("boaster", honest + 5000, GameRecording());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body.rfind("Unverified: ", 0), 0u) << r->body;
    EXPECT_EQ(Verified("boaster"), std::nullopt);

    // The higher score written into the recording itself (a valid file):
    // only the replay can tell, and it does.
    Recording forged = decoded_.recording;
    forged.runs[0].score = honest + 5000;
    ASSERT_EQ(PostScore("forger", honest + 5000), "Done");
    r = PostReplay("forger", honest + 5000, EncodeRecording(forged));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("the replay banked score " + std::to_string(honest)), std::string::npos) << r->body;
    EXPECT_EQ(Verified("forger"), std::nullopt);
    EXPECT_TRUE(log_->Contains("score not verified: the replay banked")) << "the log says why";

    // More coins than the run picked up: the same.
    Recording coins = decoded_.recording;
    coins.runs[0].coins += 50;
    r = PostReplay("coiner", honest, EncodeRecording(coins));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body.rfind("Unverified: ", 0), 0u) << r->body;
    EXPECT_EQ(Verified("coiner"), std::nullopt);
}

TEST_P(ServerReplay, BrokenOrOversizedRecordingsAreRefusedWithAReason) {
    const std::string& good = GameRecording();
    const long long honest = FirstRun().score;
    const struct {
        const char* what;
        std::string bytes;
        int status;
        const char* says;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 9), 400, "damaged or cut short"},
        {"cut in half", good.substr(0, good.size() / 2), 400, "damaged or cut short"},
        {"not a recording", std::string(600, 'x'), 400, "not a recording"},
        {"oversized", good + std::string(270 * 1024, '\0'), 413, "larger than"},
        {"far too large for a post", std::string(800 * 1024, 'y'), 413, "too large"},
    };
    for (const auto& c : cases) {
        auto r = PostReplay("broken", honest, c.bytes);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what;
        EXPECT_NE(r->body.find(c.says), std::string::npos) << c.what << ": " << r->body;
    }
    auto r = PostReplay("broken", honest, good, 99);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_NE(r->body.find("not run 99"), std::string::npos) << r->body;
    EXPECT_EQ(Verified("broken"), std::nullopt);
}

// The operator's choice of what the boards show of proved scores, on a
// world board of three players: one proved (the server replayed the run),
// one who claimed a higher score the replay did not bank, one who never
// sent a recording. Then the proved player posts a higher score it has not
// proved (yet): that line is no longer proved.
TEST_P(ServerReplay, BoardsShowEveryScoreMarkTheProvedOnesOrShowOnlyThose) {
    const long long honest = FirstRun().score;
    const struct {
        server::BoardProof proof;
        const char* name;
        std::vector<std::string> lines, afterHigherPost;
    } cases[] = {
        {server::BoardProof::Every,
         "every",
         {"Ria;Null;" + std::to_string(honest + 9000), "Ria;Null;" + std::to_string(honest + 5000),
          "Ria;Null;" + std::to_string(honest)},
         {"Ria;Null;" + std::to_string(honest + 9000), "Ria;Null;" + std::to_string(honest + 5000),
          "Ria;Null;" + std::to_string(honest + 1)}},
        {server::BoardProof::Mark,
         "mark",
         {"Ria;Null;" + std::to_string(honest + 9000) + ";0", "Ria;Null;" + std::to_string(honest + 5000) + ";0",
          "Ria;Null;" + std::to_string(honest) + ";1"},
         {"Ria;Null;" + std::to_string(honest + 9000) + ";0", "Ria;Null;" + std::to_string(honest + 5000) + ";0",
          "Ria;Null;" + std::to_string(honest + 1) + ";0"}},
        {server::BoardProof::Verified, "verified", {"Ria;Null;" + std::to_string(honest) + ";1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db(GetParam());
        std::string error;
        auto store = server::OpenStore(db.Url(), QuietTestOptions().dbConnections, &error);
        ASSERT_TRUE(store) << error;
        server::ServerOptions o = QuietTestOptions();
        o.replayWorker = TD_SERVER_BIN;
        o.replayWorkers = 1;
        o.boardProof = c.proof;
        RunningServer server(*store, o);
        ASSERT_GT(server.Port(), 0);
        auto post = [&](const std::string& device, long long score) {
            return server.Text("/api/score", {{"table", "useKrandel"},
                                              {"idUser", device},
                                              {"name", "Ria"},
                                              {"avatar", "Null"},
                                              {"score", std::to_string(score)},
                                              {"country", "US"}});
        };
        auto prove = [&](const std::string& device, long long score) {
            return server.Text("/api/replay", {{"table", "useKrandel"},
                                               {"idUser", device},
                                               {"score", std::to_string(score)},
                                               {"run", "1"},
                                               {"replay", protocol::EncodeBase64(GameRecording())}});
        };
        auto board = [&] {
            std::vector<std::string> lines;
            std::istringstream in(server.Text("/api/board/world", {{"table", "useKrandel"}, {"limit", "30"}}));
            for (std::string l; std::getline(in, l);)
                if (!l.empty() && l != "null") lines.push_back(l);
            return lines;
        };
        // The board is read once before the proofs: the marks must follow
        // the proofs into the boards kept in memory.
        ASSERT_EQ(post("never-sent", honest + 9000), "Done");
        EXPECT_EQ(board().size(), c.proof == server::BoardProof::Verified ? 0u : 1u);
        ASSERT_EQ(post("proved", honest), "Done");
        ASSERT_EQ(post("boaster", honest + 5000), "Done");
        EXPECT_EQ(prove("proved", honest), "Verified");
        EXPECT_EQ(prove("boaster", honest + 5000).rfind("Unverified: ", 0), 0u);
        EXPECT_EQ(board(), c.lines);
        ASSERT_EQ(post("proved", honest + 1), "Done");
        EXPECT_EQ(board(), c.afterHigherPost);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerReplay, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace td::test
