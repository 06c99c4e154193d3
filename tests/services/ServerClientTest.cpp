// The game's requests against the real server: score posts, boards, rivals,
// offers and the remote configuration; and the failures that must change
// nothing (no server, a slow one, "null" replies).
#include <httplib.h>

#include <atomic>

#include "ClientFixture.h"
#include "core/SaveLoadData.h"
#include "services/LoadListEnemy.h"

namespace td::test {
namespace {

class ServerClient : public ClientFixture {
protected:
    LoadListEnemy* Loader() {
        if (!loader_) {
            loader_ = engine_.world().CreateObject("Resources")->AddComponent<LoadListEnemy>();
            engine_.world().FlushStarts();
        }
        return loader_;
    }
    // The run reset's rival load: the post, the waiting step's next test a
    // second later, and the board's answer.
    void LoadRivals() {
        Loader()->CallStart();
        ASSERT_TRUE(RunUntil([&] { return loader_->statusPost; }));
        RunUntil([] { return false; }, 60);
        ASSERT_TRUE(RunUntil([] { return WaitsInFlight() == 0; }));
    }
    LoadListEnemy* loader_ = nullptr;
};

TEST_F(ServerClient, ScorePostIsAcceptedAndResetsTheDuelCounts) {
    StartServer();
    EnsureCountryCode();
    Modules::totalScore = 1234.5f;  // sent rounded, halves to even
    Modules::fbName = "Me";
    Modules::winNow = 2;
    Modules::loseNow = 1;
    std::optional<std::string> reply = Ask(ScorePostRequest());
    ASSERT_EQ(reply, "Done");
    EXPECT_TRUE(LoadListEnemy::ScorePostAccepted(reply));
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(server_->Text("/api/board/country", {{"table", "useKrandel"}, {"limit", "30"}, {"country", "US"}}),
              "Me;Null;1234");
}

TEST_F(ServerClient, CountryBoardIsBestFirstAndAtMostThirtyLines) {
    StartServer();
    EnsureCountryCode();
    for (int i = 0; i < 35; ++i)
        OtherPlayer("dev-" + std::to_string(i), "P" + std::to_string(i), 100 + 7 * ((i * 13) % 35));
    OtherPlayer("dev-fr", "Elsewhere", 99999, "FR");
    std::optional<std::string> reply = Ask(CountryBoardRequest());
    ASSERT_TRUE(reply);
    std::vector<BoardLine> board = ParseBoard(*reply);
    ASSERT_EQ(board.size(), 30u);
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i].index, static_cast<int>(i));
        EXPECT_NE(board[i].name, "Elsewhere");
        if (i) {
            EXPECT_GE(std::stoi(board[i - 1].score), std::stoi(board[i].score)) << i;
        }
    }
    EXPECT_EQ(board.front().score, std::to_string(100 + 7 * 34));
}

TEST_F(ServerClient, RivalsAreTheCountryEntriesAtOrAboveTheBestScoreInBoardOrder) {
    StartServer();
    EnsureCountryCode();
    OtherPlayer("dev-a", "Ana", 900);
    OtherPlayer("dev-b", "Bo", 501, "US", "Null");
    OtherPlayer("dev-c", "Cy", 300);
    OtherPlayer("dev-d", "Dee", 700);
    Modules::fbName = "Me";
    Modules::totalScore = 500;
    LoadRivals();
    // The player's own entry (just posted, equal to the best) is one of them.
    EXPECT_EQ(Modules::fbNameEnemy, (TextList{"Ana", "Dee", "Bo", "Me"}));
    EXPECT_EQ(Modules::fbHighScore, (FloatList{900, 700, 501, 500}));
    EXPECT_EQ(Modules::fbAvatarEnemy.size(), 4u);

    // The next reset starts the lists afresh, with the new best posted.
    Modules::totalScore = 800;
    LoadRivals();
    EXPECT_EQ(Modules::fbNameEnemy, (TextList{"Ana", "Me"}));
    EXPECT_EQ(Modules::fbHighScore, (FloatList{900, 800}));
}

TEST_F(ServerClient, OtherOpponentSettingsSendNothingAndHaveNoRivals) {
    RunningServer& s = StartServer();
    OtherPlayer("dev-a", "Ana", 900);
    Modules::fbNameEnemy = {"stale"};
    Modules::fbHighScore = {1};
    Modules::fbAvatarEnemy = {"Null"};
    Modules::countryEnemy = 0;
    Loader()->CallStart();
    RunUntil([] { return false; }, 50);
    EXPECT_TRUE(Modules::fbNameEnemy.empty() && Modules::fbHighScore.empty() && Modules::fbAvatarEnemy.empty());
    EXPECT_EQ(Services::Http().Pending(), 0);
    EXPECT_EQ(s.Text("/api/board/world", {{"table", "useKrandel"}, {"limit", "30"}}), "Ana;Null;900");
}

TEST_F(ServerClient, WithoutADeviceIdentifierThePostCountsAsDone) {
    StartServer();
    EnsureCountryCode();
    OtherPlayer("dev-a", "Ana", 900);
    Services::ProvideDevice(std::make_unique<FakeDevice>("Null", "English", LocalDateTime{}));
    Modules::totalScore = 10;
    LoadRivals();
    EXPECT_EQ(Modules::fbNameEnemy, (TextList{"Ana"}));  // and no post of ours reached the board
}

TEST_F(ServerClient, NamesWithSeparatorsAndLineBreaksKeepTheBoardFormat) {
    StartServer();
    EnsureCountryCode();
    Modules::fbName = "Jo;hn\nny\r";
    Modules::totalScore = 400;
    ASSERT_EQ(Ask(ScorePostRequest()), "Done");
    OtherPlayer("dev-x", "x;y;z\n0;0", 450);
    std::optional<std::string> reply = Ask(CountryBoardRequest());
    ASSERT_TRUE(reply);
    std::vector<BoardLine> board = ParseBoard(*reply);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].name, "xyz00");
    EXPECT_EQ(board[0].score, "450");
    EXPECT_EQ(board[1].name, "Johnny");
    EXPECT_EQ(board[1].score, "400");
}

TEST_F(ServerClient, MissionAndChallengeAreHandedOutAsWholeRecords) {
    StartServer();
    std::optional<std::string> mission, challenge;
    int answers = 0;
    RequestOffer(*owner_, MissionRequest(), protocol::kMissionFields, 0.1f, 10,
                 [&](auto r) { mission = r, ++answers; });
    RequestOffer(*owner_, ChallengeRequest(), protocol::kChallengeFields, 0.1f, 10,
                 [&](auto r) { challenge = r, ++answers; });
    ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
    ASSERT_TRUE(mission && challenge);
    auto m = ParseRecord(*mission, protocol::kMissionFields);
    auto c = ParseRecord(*challenge, protocol::kChallengeFields);
    ASSERT_TRUE(m && c);
    // The item count and reward are digits; the word is capital letters; the
    // challenge's amount range is "min,max".
    EXPECT_GT(Modules::IntParseFast((*m)[3]), 0);
    EXPECT_LE(Modules::IntParseFast((*m)[4]), 4);
    EXPECT_FALSE((*c)[2].empty());
    for (char ch : (*c)[2]) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << (*c)[2];
    EXPECT_NE((*c)[4].find(','), std::string::npos);

    // An operator who empties the table leaves no offer ("null").
    ASSERT_TRUE(ExecSql(db_.Url(), "DELETE FROM td_missions"));
    answers = 0;
    mission = "unchanged";
    RequestOffer(*owner_, MissionRequest(), protocol::kMissionFields, 0.1f, 10,
                 [&](auto r) { mission = r, ++answers; });
    ASSERT_TRUE(RunUntil([&] { return answers == 1; }));
    EXPECT_FALSE(mission);
}

TEST_F(ServerClient, RemoteConfigurationIsRead) {
    StartServer();
    std::optional<std::map<std::string, std::string>> config;
    bool answered = false;
    RequestConfig(*owner_, [&](auto c) { config = c, answered = true; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->at("TimeShowGameOverAds"), "30");
}

TEST(ServerReplies, RecordsAndBoardsAreReadExactly) {
    struct Case {
        std::string reply;
        size_t fields;
        bool ok;
    } cases[] = {
        {"4;20260302;1;25;0;500", 6, true},
        {"4;20260302;1;25;0;500\n", 6, true},
        {"4;20260302;1;25;0", 6, false},
        {"4;20260302;1;25;0;500;9", 6, false},
        {"null", 6, false},
        {"", 5, false},
        {"2;20260302;RUN;1;1,3", 5, true},
        {"2;20260302;RUN;1;1,3\n2;x;RUN;1;1,3", 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRecord(c.reply, c.fields).has_value(), c.ok) << c.reply;

    // Empty lines get no row; later rows keep their own line numbers; lines
    // with fewer than three fields are outside the format and skipped.
    std::vector<BoardLine> b = ParseBoard("A;Null;30\n\nB;http://x/b.png;20\r\nbroken\nC;;10");
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].index, 0);
    EXPECT_EQ(b[1].index, 2);
    EXPECT_EQ(b[1].avatar, "http://x/b.png");
    EXPECT_EQ(b[1].score, "20");
    EXPECT_EQ(b[2].index, 4);

    HttpResponse r;
    r.status = 200;
    for (const char* failed : {"", "null"}) {
        r.body = failed;
        EXPECT_FALSE(ReplyText(r)) << failed;
    }
    r.body = "Done";
    EXPECT_EQ(ReplyText(r), "Done");
    r.status = 429;
    EXPECT_FALSE(ReplyText(r));
}

// A wait whose owner is destroyed, or cancels its delayed calls, before the
// answer is in: it ends there, never calls back (the answer arriving later
// is dropped) and no longer counts as in flight.
TEST_F(ServerClient, AWaitWhoseOwnerGoesAwayEndsUncountedAndSilent) {
    StartServer();
    EnsureCountryCode();
    OtherPlayer("dev-a", "Ana", 900);
    struct Way {
        const char* what;
        std::function<void(WaitOwner&)> end;
    };
    const Way ways[] = {
        {"destroyed", [&](WaitOwner& o) { engine_.world().Destroy(o.gameObject()); }},
        {"calls cancelled", [](WaitOwner& o) { o.CancelInvoke(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const int before = WaitsInFlight();
        auto* owner = engine_.world().CreateObject("ShortLived")->AddComponent<WaitOwner>();
        engine_.world().FlushStarts();
        bool called = false;
        SendAndWait(*owner, CountryBoardRequest(), 0.1f, 10, [&](auto) { called = true; });
        SendAndWait(*owner, MultiplayerBoardRequest(), 0.1f, 10, [&](auto) { called = true; });
        EXPECT_EQ(WaitsInFlight(), before + 2);
        way.end(*owner);
        ASSERT_TRUE(RunUntil([] { return Services::Http().Pending() == 0; }));
        RunUntil([] { return false; }, 20);
        EXPECT_FALSE(called);
        EXPECT_EQ(WaitsInFlight(), before);
    }
    // The fixture's own owner still waits and hears its answer.
    EXPECT_EQ(Ask(CountryBoardRequest()), "Ana;Null;900");
    EXPECT_EQ(WaitsInFlight(), 0);
}

// A server that is down, one too slow to answer in time, and one that
// answers "null" to everything: the rivals, the duel counts and the post
// flag stay as they were.
TEST_F(ServerClient, DownSlowAndNullServersChangeNothing) {
    httplib::Server stub;
    std::atomic<bool> release{false};
    stub.Post("/slow/api/score", [&](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("Done", "text/plain");
    });
    stub.Post(R"(/null/api/.*)",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("null", "text/plain"); });
    const int port = stub.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { stub.listen_after_bind(); });
    while (!stub.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // A port nobody listens on: bind one, then close it.
    int downPort = 0;
    {
        httplib::Server probe;
        downPort = probe.bind_to_any_port("127.0.0.1");
    }
    const std::string local = "http://127.0.0.1:" + std::to_string(port);
    struct Case {
        const char* what;
        std::string base;
    } cases[] = {{"down", "http://127.0.0.1:" + std::to_string(downPort)},
                 {"slow", local + "/slow"},
                 {"null", local + "/null"},
                 {"no address", ""}};
    Modules::maxTime = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetServerLinks(c.base);
        Modules::winNow = 3;
        Loader()->CallStart();
        // Past the give-up time and a few waiting steps more.
        RunUntil([] { return false; }, 100);
        EXPECT_FALSE(loader_->statusPost);
        EXPECT_TRUE(Modules::fbNameEnemy.empty() && Modules::fbHighScore.empty() && Modules::fbAvatarEnemy.empty());
        EXPECT_EQ(Modules::winNow, 3);
        std::optional<std::string> offer = "unchanged";
        bool answered = false;
        RequestOffer(*owner_, MissionRequest(), protocol::kMissionFields, 0.1f, 0.5f,
                     [&](auto r) { offer = r, answered = true; });
        ASSERT_TRUE(RunUntil([&] { return answered; }));
        EXPECT_FALSE(offer);
        if (std::string(c.what) == "slow") {
            // The "Done" that comes after the game gave up changes nothing either
            // (the later retries of the post are stopped first: their own
            // answers would count).
            loader_->CancelInvoke();
            release = true;
            ASSERT_TRUE(RunUntil([] { return Services::Http().Pending() == 0; }));
            RunUntil([] { return false; }, 20);
            EXPECT_FALSE(loader_->statusPost);
            EXPECT_EQ(Modules::winNow, 3);
        }
        loader_->CancelInvoke();
    }
    stub.stop();
    serving.join();
}

}  // namespace
}  // namespace td::test
