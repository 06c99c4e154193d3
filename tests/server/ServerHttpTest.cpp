// The server over HTTP, as the game meets it: real requests on loopback
// against SQLite, and against PostgreSQL when TD_PG_URL is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "ServerTestSupport.h"

namespace td::test {
namespace {

using server::FormFields;

// Splits like std::getline, but keeps an empty last field: "a;b;" gives "a", "b" and "". An empty
// text gives no fields at all, not one empty field.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline reports no field after a closing separator. Without this line a record with an empty
    // last field would look one field short, and the field counts checked below would mislead.
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// True only for one or more of the digits 0 to 9; a sign, a blank or an empty text fails. The
// tests use it before they hand a field to std::stoi.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A complete, acceptable score post with no duels in it. Tests that need a bad or a missing field
// start from this form and overwrite or erase one entry, so that a refusal has a single cause.
FormFields ScoreForm(const std::string& id, const std::string& name, const std::string& score,
                     const std::string& country = "US", const std::string& avatar = "Null") {
    return {{"table", "useKrandel"}, {"idUser", id}, {"name", name}, {"avatar", avatar}, {"score", score},
            {"country", country},    {"win", "0"},   {"lose", "0"},  {"fail", "0"}};
}

// Shared by the tests and constant: a test that wants another country or limit changes its own
// copy.
const FormFields kCountryUS = {{"table", "useKrandel"}, {"limit", "30"}, {"country", "US"}};
const FormFields kWorld = {{"table", "useKrandel"}, {"limit", "30"}};

// SetUp only prepares the log and the database. Each test starts its own server through Start,
// which lets it choose the options first, or opens several stores itself.
class ServerHttp : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        log_ = std::make_unique<ThreadSafeLog>();
        db_ = std::make_unique<TestDatabase>(GetParam());
        if (!db_->Available()) GTEST_SKIP() << "TD_PG_URL is not set";
    }
    // Opens the store and puts a server on it. EXPECT is used because ASSERT cannot return from a
    // function that has a result. Call it once in a test: store_ is replaced before server_, so a
    // second call would destroy the store while the first server still exists.
    RunningServer& Start(server::ServerOptions options = QuietTestOptions()) {
        std::string error;
        store_ = server::OpenStore(db_->Url(), options.dbConnections, &error);
        EXPECT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, options);
        EXPECT_GT(server_->Port(), 0);
        return *server_;
    }
    const std::string& Url() const { return db_->Url(); }

    // Declared first, so it outlives the server threads that write to it.
    std::unique_ptr<ThreadSafeLog> log_;
    // The order from here on matters too: the server is destroyed first, then its store, then the
    // database under both.
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
};

TEST_P(ServerHttp, ScorePostIsDoneAndShowsOnEveryBoard) {
    RunningServer& s = Start();
    EXPECT_EQ(s.Text("/api/score", ScoreForm("dev-1", "Mia", "1200", "US", "https://pics.example.com/mia.png")),
              "Done");
    std::string line = "Mia;https://pics.example.com/mia.png;1200";
    EXPECT_EQ(s.Text("/api/board/country", kCountryUS), line);
    EXPECT_EQ(s.Text("/api/board/world", kWorld), line);
    // A player with no duel wins is still listed on the multiplayer board.
    EXPECT_EQ(s.Text("/api/board/multiplayer", kWorld), line);
}

// The steps build on each other, since all five posts come from one device. The score may only
// rise, while the name is overwritten by each post, even by one whose score is not kept.
TEST_P(ServerHttp, KeepsTheHigherScoreWhileNameFollowsTheLatestPost) {
    RunningServer& s = Start();
    struct Step {
        const char* name;
        const char* score;
        const char* board;
    } steps[] = {
        {"Ann", "100", "Ann;Null;100"},   {"Ann", "50", "Ann;Null;100"},  // lower: kept
        {"Anna", "200", "Anna;Null;200"},                                 // higher: replaced
        {"Anne", "150", "Anne;Null;200"},                                 // lower again; the name still changes
        {"Anne", "200", "Anne;Null;200"},                                 // equal
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.score);
        EXPECT_EQ(s.Text("/api/score", ScoreForm("dev-ann", st.name, st.score)), "Done");
        EXPECT_EQ(s.Text("/api/board/country", kCountryUS), st.board);
    }
    // Five posts under three names left one row: the device identifies the player, not the name.
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_scores"), 1);
}

TEST_P(ServerHttp, CountryBoardIsBestFirstOfThatCountryAndAtMostThirty) {
    RunningServer& s = Start();
    // 35 players in the US with scores in a shuffled order, 3 in Germany
    // scoring above all of them.
    for (int i = 0; i < 35; ++i) {
        // 17 and 35 share no factor, so i * 17 % 35 takes each value from 0 to 34 once. The scores
        // are 5, 15, ... 345 without a tie, in mixed order: i = 0, 1, 2 give 5, 175, 345.
        int score = ((i * 17) % 35) * 10 + 5;
        ASSERT_EQ(s.Text("/api/score",
                         ScoreForm("us-" + std::to_string(i), "P" + std::to_string(score), std::to_string(score))),
                  "Done");
    }
    // The country is posted in lower case and asked for as "DE" further down, so the server must
    // bring both to one form.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(s.Text("/api/score", ScoreForm("de-" + std::to_string(i), "D", std::to_string(9000 + i), "de")),
                  "Done");

    auto lines = Split(s.Text("/api/board/country", kCountryUS), '\n');
    ASSERT_EQ(lines.size(), 30u);
    // Starts above any score on the board, so the first line passes the comparison. The comparison
    // is strict because no two of these scores are equal.
    long long last = 1LL << 40;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto f = Split(lines[i], ';');
        ASSERT_EQ(f.size(), 3u) << lines[i];
        long long score = std::stoll(f[2]);
        EXPECT_LT(score, last) << "line " << i;
        EXPECT_EQ(f[0], "P" + f[2]);  // no German row slipped in
        last = score;
    }
    // The best 30 of the 35 scores run from 345 down to 55; the five players from 45 down to 5
    // fall off the end.
    EXPECT_EQ(lines.front(), "P345;Null;345");
    EXPECT_EQ(lines.back(), "P55;Null;55");

    struct Limit {
        const char* limit;
        size_t lines;
    } limits[] = {{"5", 5}, {"30", 30}, {"31", 30}, {"1000", 30}};
    // The limit can shorten a board but not lengthen it past 30, though 35 players would qualify.
    for (const Limit& l : limits) {
        FormFields f = kCountryUS;
        f["limit"] = l.limit;
        EXPECT_EQ(Split(s.Text("/api/board/country", f), '\n').size(), l.lines) << l.limit;
    }
    FormFields de = kCountryUS;
    de["country"] = "DE";
    EXPECT_EQ(s.Text("/api/board/country", de), "D;Null;9002\nD;Null;9001\nD;Null;9000");
    de["country"] = "FR";
    EXPECT_EQ(s.Text("/api/board/country", de), "null");  // nobody there yet

    // The three Germans fill places 0 to 2 of the world board, which puts the best American at
    // index 3.
    auto world = Split(s.Text("/api/board/world", kWorld), '\n');
    ASSERT_EQ(world.size(), 30u);
    EXPECT_EQ(world[0], "D;Null;9002");
    EXPECT_EQ(world[3], "P345;Null;345");
}

TEST_P(ServerHttp, EqualScoresGoToWhoeverReachedThemFirst) {
    RunningServer& s = Start();
    for (const char* who : {"First", "Second", "Third"}) {
        ASSERT_EQ(s.Text("/api/score", ScoreForm(std::string("id-") + who, who, "500")), "Done");
        // A second passes after each post, so the three reach 500 at different times and the tie
        // has a definite order. The repeat by "First" comes last of all and must not renew its
        // time.
        s.Advance(1);
    }
    // "First" posting the same score again does not lose its place.
    ASSERT_EQ(s.Text("/api/score", ScoreForm("id-First", "First", "500")), "Done");
    EXPECT_EQ(s.Text("/api/board/world", kWorld), "First;Null;500\nSecond;Null;500\nThird;Null;500");
}

TEST_P(ServerHttp, MultiplayerBoardRanksDuelWinsAddedUpOverPosts) {
    RunningServer& s = Start();
    // Posts under the id as the name too, so a board line shows at once which player it belongs
    // to.
    auto post = [&](const std::string& id, const std::string& score, const std::string& win, const std::string& lose) {
        FormFields f = ScoreForm(id, id, score);
        f["win"] = win;
        f["lose"] = lose;
        return s.Text("/api/score", f);
    };
    ASSERT_EQ(post("high", "9000", "0", "3"), "Done");
    ASSERT_EQ(post("duelist", "100", "2", "0"), "Done");
    ASSERT_EQ(post("steady", "500", "1", "0"), "Done");
    ASSERT_EQ(post("steady", "500", "1", "1"), "Done");  // 2 wins now, and a better score than duelist
    // Wins decide first and the score only breaks ties: steady has 1 + 1 = 2 wins, level with
    // duelist, and leads with 500 against 100. With no win, high comes last in spite of its 9000.
    EXPECT_EQ(s.Text("/api/board/multiplayer", kWorld), "steady;Null;500\nduelist;Null;100\nhigh;Null;9000");
    EXPECT_EQ(QueryInt(Url(), "SELECT losses FROM td_scores WHERE name = 'steady'"), 1);
}

// Walks the server's clock through 14 days and checks the shape of both daily records. The sets
// collect what was seen, so that the checks after the loop can tell whether the days really
// differ.
TEST_P(ServerHttp, MissionAndChallengeRecordsAreWellFormedEveryDay) {
    RunningServer& s = Start();
    std::set<std::string> missions, rewardKinds, itemKinds, challengeRewardKinds;
    for (int day = 0; day < 14; ++day) {
        SCOPED_TRACE(day);
        std::string m = s.Text("/api/mission", {{"table", "MissionsZolt"}});
        // A mission is six numbers separated by ";". Field 2 is the item kind and field 4 the
        // reward kind, which must lie from 0 to 4; fields 3 and 5 must be at least 1.
        auto f = Split(m, ';');
        ASSERT_EQ(f.size(), 6u) << m;
        for (const std::string& x : f) EXPECT_TRUE(AllDigits(x)) << m;
        EXPECT_LE(std::stoi(f[4]), 4) << m;
        EXPECT_GE(std::stoi(f[3]), 1) << m;
        EXPECT_GE(std::stoi(f[5]), 1) << m;
        itemKinds.insert(f[2]);
        rewardKinds.insert(f[4]);
        missions.insert(m);
        // The same day hands out the same offer.
        EXPECT_EQ(s.Text("/api/mission", {{"table", "MissionsZolt"}}), m);

        std::string c = s.Text("/api/challenge", {{"table", "ChallengeZolt"}});
        // A challenge has five fields: field 2 is a word in capitals A to Z, field 3 the reward
        // kind, and field 4 a pair "low,high" that may be equal but not reversed.
        auto g = Split(c, ';');
        ASSERT_EQ(g.size(), 5u) << c;
        EXPECT_TRUE(AllDigits(g[0]) && AllDigits(g[1]) && AllDigits(g[3])) << c;
        EXPECT_FALSE(g[2].empty());
        for (char ch : g[2]) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << c;
        auto range = Split(g[4], ',');
        ASSERT_EQ(range.size(), 2u) << c;
        ASSERT_TRUE(AllDigits(range[0]) && AllDigits(range[1])) << c;
        EXPECT_LE(std::stoi(range[0]), std::stoi(range[1])) << c;
        EXPECT_LE(std::stoi(g[3]), 4) << c;
        challengeRewardKinds.insert(g[3]);
        // 86400 seconds are one day, so the next round falls on the next date whatever time the
        // clock started at.
        s.Advance(86400);
    }
    // Each day's record is new (a player who finished yesterday's gets
    // another), and a fortnight goes through every item and reward kind.
    EXPECT_EQ(missions.size(), 14u);
    EXPECT_EQ(itemKinds, (std::set<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(rewardKinds, (std::set<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(challengeRewardKinds, (std::set<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_P(ServerHttp, OperatorRowsTheGameCannotUseAreNeverOffered) {
    RunningServer& s = Start();
    // The rows are changed behind the running server, and the very next requests must reflect it.
    ASSERT_TRUE(ExecSql(Url(), "UPDATE td_missions SET enabled = FALSE"));
    // A ";" inside the word would split the record into one field too many, so such a row has to
    // be withheld. With every row spoiled, the answer is "null", as for an empty board.
    ASSERT_TRUE(ExecSql(Url(), "UPDATE td_challenges SET word = 'NO;PE'"));
    EXPECT_EQ(s.Text("/api/mission", {{"table", "MissionsZolt"}}), "null");
    EXPECT_EQ(s.Text("/api/challenge", {{"table", "ChallengeZolt"}}), "null");
    EXPECT_TRUE(log_->Contains("challenge 1 is not offered"));

    // Reward kind 7 pays nothing in the game: skipped, and the next usable
    // row is offered instead.
    ASSERT_TRUE(ExecSql(Url(),
                        "INSERT INTO td_missions (id, item_kind, item_count, reward_kind, reward_amount) "
                        "VALUES (100, 1, 5, 7, 50), (101, 2, 8, 1, 3)"));
    // Row 100 has the lower id but a reward kind above 4, so the offer must be 101. Field 0 of the
    // record is the row's id.
    EXPECT_EQ(Split(s.Text("/api/mission", {{"table", "MissionsZolt"}}), ';')[0], "101");
}

TEST_P(ServerHttp, ConfigServesTheInterstitialInterval) {
    RunningServer& s = Start();
    // The configuration is read with GET, so this test uses a client of its own instead of the
    // server helper's form posts.
    httplib::Client c("127.0.0.1", s.Port());
    auto r = c.Get("/api/config");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "TimeShowGameOverAds=30");
    // The second request must see the new value without a restart, so an operator's change takes
    // effect while the server runs.
    ASSERT_TRUE(ExecSql(Url(), "UPDATE td_config SET value = '45' WHERE key = 'TimeShowGameOverAds'"));
    r = c.Get("/api/config");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "TimeShowGameOverAds=45");
}

TEST_P(ServerHttp, UnknownOrMismatchedTableIsRefused) {
    RunningServer& s = Start();
    // One known row to compare with at the end: the world board must still hold this player alone,
    // which shows both that no refused post was stored and that the table still exists.
    ASSERT_EQ(s.Text("/api/score", ScoreForm("keep", "Keep", "10")), "Done");
    struct Case {
        const char* path;
        const char* table;  // nullptr: no table field
    } cases[] = {
        {"/api/score", "MissionsZolt"},
        {"/api/score", "td_scores"},
        {"/api/board/world", "useKrandel; DROP TABLE td_scores; --"},
        {"/api/board/country", "usekrandel"},
        {"/api/board/multiplayer", nullptr},
        {"/api/mission", "ChallengeZolt"},
        {"/api/challenge", "MissionsZolt"},
        {"/api/mission", "td_missions WHERE 1=1 --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + (c.table ? c.table : "(none)"));
        // Apart from its table field, the form has what each of these paths needs, so the table
        // name alone explains the refusal. The match is exact: "usekrandel" differs only in case
        // and is refused.
        FormFields f = ScoreForm("evil", "Evil", "99999", "US");
        f["limit"] = "30";
        if (c.table)
            f["table"] = c.table;
        else
            f.erase("table");
        auto r = s.Post(c.path, f);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(r->body, "Error: unknown table");
    }
    EXPECT_EQ(s.Text("/api/board/world", kWorld), "Keep;Null;10");
}

TEST_P(ServerHttp, InjectionShapedInputsAreStoredAsPlainText) {
    RunningServer& s = Start();
    ASSERT_EQ(s.Text("/api/score", ScoreForm("victim", "Victim", "5000")), "Done");
    std::string name = "Robert'); DROP TABLE td_scores;--";
    // Pasted into a query between quotes, this id would turn the condition into one that holds for
    // every row. Its score of 10 would then show up against the victim's 5000.
    std::string id = "x'OR'1'='1'--";
    ASSERT_EQ(s.Text("/api/score", ScoreForm(id, name, "10")), "Done");
    ASSERT_EQ(s.Text("/api/score", ScoreForm("a\"b\\c%27", "Bob' OR 1=1 --", "20")), "Done");
    // The id matched only itself: the victim keeps 5000, and the names come
    // back as text (minus the ";", which the board format cannot carry).
    EXPECT_EQ(s.Text("/api/board/country", kCountryUS),
              "Victim;Null;5000\nBob' OR 1=1 --;Null;20\nRobert') DROP TABLE td_scores--;Null;10");
    FormFields country = kCountryUS;
    // A country is held to a fixed form, so this text is refused with 400, unlike the names above,
    // which are free text and are stored.
    country["country"] = "US' OR 'a'='a";
    auto r = s.Post("/api/board/country", country);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    // One row for each of the three ids.
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_scores"), 3);
}

TEST_P(ServerHttp, NamesAndAvatarsCannotBreakTheBoardFormat) {
    RunningServer& s = Start();
    // Each entry carries something that could upset a line of the board. The literal is broken
    // after \x01 because the "be" of "bell" are hex digits and would be read as part of the
    // escape.
    std::string nasty[] = {"Ev;il\nX;Null;99999999",
                           "Line\r\nBreak",
                           "Tab\tand\x01"
                           "bell\x07",
                           "\xE2\x80\xAE"
                           "rtl",
                           ";;;",
                           "   ",
                           "Bad\xFF"
                           "UTF8",
                           std::string(200, 'N')};
    int i = 0;
    for (const std::string& n : nasty) {
        // Each name gets its own id and its own score, so that none replaces another and all eight
        // must appear on the board.
        ASSERT_EQ(s.Text("/api/score", ScoreForm("dev-" + std::to_string(i), n, std::to_string(100 + i), "US",
                                                 "https://ok.example.com/a;b\nc.png")),
                  "Done");
        ++i;
    }
    auto lines = Split(s.Text("/api/board/country", kCountryUS), '\n');
    // A line break that got through in a name or an avatar would add lines, and a ";" would add
    // fields to one.
    ASSERT_EQ(lines.size(), std::size(nasty));
    std::set<std::string> names;
    for (const std::string& l : lines) {
        auto f = Split(l, ';');
        ASSERT_EQ(f.size(), 3u) << l;
        EXPECT_TRUE(AllDigits(f[2])) << l;
        EXPECT_EQ(f[1], "Null");  // the address with ";" and a line break is dropped, not mended
        // Read as unsigned char, bytes from 0x80 up stay large numbers. As plain char they can be
        // negative, and legitimate UTF-8 would fail this check.
        for (unsigned char c : f[0]) EXPECT_GE(c, 0x20) << l;
        names.insert(f[0]);
    }
    // Separators and control characters are taken out and nothing is put in their place, so the
    // forged second line ends up as part of one long name.
    EXPECT_TRUE(names.count("EvilXNull99999999"));
    EXPECT_TRUE(names.count("LineBreak"));
    EXPECT_TRUE(names.count("Tabandbell"));
    EXPECT_TRUE(names.count("rtl"));
    EXPECT_TRUE(names.count("BadUTF8"));
    // Of the 200 letters 32 are kept: a long name is cut, not refused.
    EXPECT_TRUE(names.count(std::string(32, 'N')));
    // ";;;" and blanks leave nothing: stored as the game's no-name value.
    EXPECT_TRUE(names.count("Null"));
    EXPECT_FALSE(names.count(""));
}

// A private address, a script scheme and localhost all lose the avatar but not the post: the score
// still counts and the reply is "Done".
TEST_P(ServerHttp, AvatarsOnPrivateHostsBecomeNull) {
    RunningServer& s = Start();
    ASSERT_EQ(s.Text("/api/score", ScoreForm("d1", "A", "3", "US", "http://192.168.1.1/admin")), "Done");
    ASSERT_EQ(s.Text("/api/score", ScoreForm("d2", "B", "2", "US", "javascript:alert(1)")), "Done");
    ASSERT_EQ(s.Text("/api/score", ScoreForm("d3", "C", "1", "US", "http://localhost:8080/x.png")), "Done");
    EXPECT_EQ(s.Text("/api/board/country", kCountryUS), "A;Null;3\nB;Null;2\nC;Null;1");
}

TEST_P(ServerHttp, MalformedScorePostsAreRefusedWithAReasonAndALogLine) {
    RunningServer& s = Start();
    // The device already holds 100. The posts below carry 500 wherever the score itself is not the
    // bad field, so one that was let through would show on the final board.
    ASSERT_EQ(s.Text("/api/score", ScoreForm("dev-x", "X", "100")), "Done");
    // The reason is a part of the expected reply, not all of it. The values include near misses
    // such as 1000000000 for the score and 1001 for the losses, as well as plain nonsense.
    struct Case {
        const char* field;
        const char* value;  // nullptr: field left out
        const char* reason;
    } cases[] = {
        {"score", "-5", "score must be"},
        {"score", "12.5", "score must be"},
        {"score", "", "score must be"},
        {"score", "1e3", "score must be"},
        {"score", " 12", "score must be"},
        {"score", "1000000000", "score must be"},
        {"score", "99999999999999999999999", "score must be"},
        {"score", nullptr, "score must be"},
        {"idUser", "Null", "idUser"},
        {"idUser", "", "idUser"},
        {"idUser", "has space", "idUser"},
        {"idUser", nullptr, "idUser"},
        {"country", "U", "country"},
        {"country", nullptr, "country missing"},
        {"country", "", "country missing"},
        {"country", "USA1", "country"},
        {"win", "-1", "win must be"},
        {"lose", "1001", "lose must be"},
        {"fail", "x", "fail must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + (c.value ? c.value : "(none)"));
        FormFields f = ScoreForm("dev-x", "X", "500");
        if (c.value)
            f[c.field] = c.value;
        else
            f.erase(c.field);
        auto r = s.Post("/api/score", f);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        // rfind with position 0 can only match at the start, so this checks that the reply begins
        // with "Error: ".
        EXPECT_EQ(r->body.rfind("Error: ", 0), 0u) << r->body;
        EXPECT_NE(r->body.find(c.reason), std::string::npos) << r->body;
    }
    EXPECT_TRUE(log_->Contains("refused 127.0.0.1 /api/score: score must be"));
    EXPECT_EQ(s.Text("/api/board/world", kWorld), "X;Null;100");
}

TEST_P(ServerHttp, RefusesOversizeBodiesOtherContentTypesAndUnknownPaths) {
    RunningServer& s = Start();
    httplib::Client c("127.0.0.1", s.Port());
    // The name alone takes 5000 bytes, more than these options allow for a body. The request must
    // fail with 413 for its size, not have the name cut to length and be stored.
    FormFields big = ScoreForm("big", std::string(5000, 'B'), "700");
    auto r = c.Post("/api/score", server::EncodeForm(big), "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);

    r = c.Post("/api/score", "{\"table\":\"useKrandel\"}", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 415);

    // "%zz" is no valid percent escape, so the form cannot be decoded and is refused as a whole.
    r = c.Post("/api/score", "table=useKrandel&idUser=a&score=%zz", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);

    // "/api/board" and "/api/score/extra" are a shortened and a lengthened form of real paths:
    // only an exact path is served.
    for (const char* path : {"/api/nothing", "/", "/api/board", "/api/score/extra"}) {
        auto g = c.Post(path, "table=useKrandel", "application/x-www-form-urlencoded");
        ASSERT_TRUE(g);
        EXPECT_EQ(g->status, 404) << path;
    }
    // The path exists but takes posts only, hence 405 and not 404.
    r = c.Get("/api/score");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 405);
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_scores"), 0);
}

TEST_P(ServerHttp, DeviceLimitSlowsOneDeviceButNotTheOthers) {
    server::ServerOptions o = QuietTestOptions();
    // The pair is the refill per second and the size of the bucket.
    o.perDevice = {0.0001, 3};  // three posts, then (practically) none
    RunningServer& s = Start(o);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Text("/api/score", ScoreForm("greedy", "G", std::to_string(i))), "Done");
    // The slowed post must leave no trace. The best of the accepted scores 0, 1 and 2 is 2, and
    // that is what the board shows for G below.
    auto r = s.Post("/api/score", ScoreForm("greedy", "G", "777"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    EXPECT_TRUE(r->has_header("Retry-After"));
    EXPECT_EQ(s.Text("/api/score", ScoreForm("polite", "P", "5")), "Done");
    // Boards carry no device and stay readable.
    EXPECT_EQ(s.Text("/api/board/world", kWorld), "P;Null;5\nG;Null;2");
    // The bucket fills again with time.
    s.Advance(20000);
    EXPECT_EQ(s.Text("/api/score", ScoreForm("greedy", "G", "777")), "Done");
}

TEST_P(ServerHttp, AddressLimitCoversEveryRequest) {
    server::ServerOptions o = QuietTestOptions();
    o.perAddress = {0.0001, 5};
    RunningServer& s = Start(o);
    int ok = 0, slowed = 0;
    // Requests alternate between two paths but draw on one allowance: of the eight, five pass and
    // three get 429. With a count for each path, four to each, none would be slowed.
    for (int i = 0; i < 8; ++i) {
        auto r =
            s.Post(i % 2 ? "/api/board/world" : "/api/mission", i % 2 ? kWorld : FormFields{{"table", "MissionsZolt"}});
        ASSERT_TRUE(r);
        (r->status == 200 ? ok : slowed) += 1;
        if (r->status != 200) {
            EXPECT_EQ(r->status, 429);
        }
    }
    EXPECT_EQ(ok, 5);
    EXPECT_EQ(slowed, 3);
}

TEST_P(ServerHttp, LogLinesNeverHoldTheDeviceIdentifier) {
    server::ServerOptions o = QuietTestOptions();
    o.perDevice = {0.0001, 2};
    RunningServer& s = Start(o);
    // The word "secret" in the middle is a marker: finding it would give away a log line that
    // holds only part of the identifier.
    const std::string id = "4f3c2a1b-secret-device-identifier";
    s.Text("/api/score", ScoreForm(id, "Me", "10"));
    s.Text("/api/score", ScoreForm(id, "Me", "-1"));                                  // refused
    s.Text("/api/score", ScoreForm(id, "Me", "20", "US", "http://10.0.0.1/me.png"));  // avatar dropped
    s.Text("/api/score", ScoreForm(id, "Me", "30"));                                  // slowed down
    // The log must hold something, or the loop below would pass without checking a line.
    auto lines = log_->Lines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find(id), std::string::npos) << l;
        EXPECT_EQ(l.find("secret"), std::string::npos) << l;
    }
    // ... nor does the database.
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_scores WHERE device_key LIKE '%secret%'"), 0);
    // Shows that a row was in fact stored, so the zero above is not just the count of an empty
    // table.
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_scores"), 1);
}

TEST_P(ServerHttp, ConcurrentPostsForOneDeviceKeepTheBestAndEveryWin) {
    RunningServer& s = Start();
    constexpr int kThreads = 8, kPosts = 25;
    std::vector<std::thread> threads;
    std::atomic<int> done{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                // The large factors scatter the scores, so the best one does not simply arrive
                // last. For t = 1 and i = 1 the sum is 112648, which gives 12648.
                int score = (t * 7919 + i * 104729) % 100000;
                FormFields f = ScoreForm("shared-device", "Twin", std::to_string(score));
                f["win"] = "1";
                if (s.Text("/api/score", f) == "Done") ++done;
            }
        });
    // The threads use s and done by reference, so all must have ended before the results are read.
    for (auto& th : threads) th.join();
    int best = 0;
    // Works out the expected best with the same formula, independently of the order in which the
    // posts arrived.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPosts; ++i) best = std::max(best, (t * 7919 + i * 104729) % 100000);
    ASSERT_EQ(done.load(), kThreads * kPosts);
    EXPECT_EQ(s.Text("/api/board/world", kWorld), "Twin;Null;" + std::to_string(best));
    // Each of the 8 * 25 = 200 posts adds one win. If two posts read the same old count and both
    // wrote it back plus one, the total would fall short.
    EXPECT_EQ(QueryInt(Url(), "SELECT wins FROM td_scores"), kThreads * kPosts);
}

TEST_P(ServerHttp, SeveralServersOnOneDatabaseSeedItOnce) {
    // Both vectors have their full size before the threads start. Each thread writes only to its
    // own slot, and nothing is moved in memory while they run.
    std::vector<std::unique_ptr<server::ServerStore>> stores(4);
    std::vector<std::thread> openers;
    std::vector<std::string> errors(stores.size());
    for (size_t i = 0; i < stores.size(); ++i)
        openers.emplace_back([&, i] { stores[i] = server::OpenStore(Url(), 2, &errors[i]); });
    for (auto& t : openers) t.join();
    // Checked after the join and on the main thread. Opening must succeed for all four, though
    // each may find the database still without tables or seeds.
    for (size_t i = 0; i < stores.size(); ++i) ASSERT_TRUE(stores[i]) << errors[i];
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_missions"),
              static_cast<long long>(server::SeedMissions().size()));
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_challenges"),
              static_cast<long long>(server::SeedChallenges().size()));

    // An operator who empties a table does not get the seeds back on restart.
    ASSERT_TRUE(ExecSql(Url(), "DELETE FROM td_missions"));
    // Closes all four stores, so that the next open is a real restart on a database whose missions
    // have been deleted.
    stores.clear();
    std::string error;
    auto again = server::OpenStore(Url(), 1, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(QueryInt(Url(), "SELECT count(*) FROM td_missions"), 0);

    // Two servers on one database see each other's posts.
    auto other = server::OpenStore(Url(), 1, &error);
    ASSERT_TRUE(other) << error;
    RunningServer a(*again, QuietTestOptions()), b(*other, QuietTestOptions());
    ASSERT_EQ(a.Text("/api/score", ScoreForm("dev-a", "A", "10")), "Done");
    ASSERT_EQ(b.Text("/api/score", ScoreForm("dev-b", "B", "20")), "Done");
    // Server b receives a 5 from a player whose 10 was posted through a. The 10 must stand, so b
    // has to compare with the shared record and not only with what it has seen itself.
    ASSERT_EQ(b.Text("/api/score", ScoreForm("dev-a", "A", "5")), "Done");
    EXPECT_EQ(a.Text("/api/board/world", kWorld), "B;Null;20\nA;Null;10");
}

TEST_P(ServerHttp, APlayerWhoMovesCountryLeavesTheOldBoardAndTheNextOneMovesUp) {
    RunningServer& s = Start();
    // 31 players in the US: one more than a board shows.
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(s.Text("/api/score",
                         ScoreForm("us-" + std::to_string(i), "U" + std::to_string(i), std::to_string(i * 100))),
                  "Done");
    std::string before = s.Text("/api/board/country", kCountryUS);
    ASSERT_EQ(Split(before, '\n').size(), 30u);
    ASSERT_EQ(Split(before, '\n').front(), "U31;Null;3100");
    ASSERT_EQ(Split(before, '\n').back(), "U2;Null;200");  // U1 is the 31st

    // The best one moves to Germany, and later one from further down.
    ASSERT_EQ(s.Text("/api/score", ScoreForm("us-31", "U31", "3200", "DE")), "Done");
    std::vector<std::string> us = Split(s.Text("/api/board/country", kCountryUS), '\n');
    ASSERT_EQ(us.size(), 30u);
    EXPECT_EQ(us.front(), "U30;Null;3000");
    // U1 was 31st and not shown before; it must now be brought in to fill the thirtieth place.
    EXPECT_EQ(us.back(), "U1;Null;100");
    EXPECT_EQ(s.Text("/api/board/country", {{"table", "useKrandel"}, {"limit", "30"}, {"country", "DE"}}),
              "U31;Null;3200");
    // The 10 is lower than U5's 500, so the score stays while the country changes, just as a name
    // does. That leaves 31 - 2 = 29 players in the US, with nobody left to move up.
    ASSERT_EQ(s.Text("/api/score", ScoreForm("us-5", "U5", "10", "DE")), "Done");
    us = Split(s.Text("/api/board/country", kCountryUS), '\n');
    EXPECT_EQ(us.size(), 29u);
    EXPECT_EQ(std::count(us.begin(), us.end(), "U5;Null;500"), 0);
    EXPECT_EQ(s.Text("/api/board/country", {{"table", "useKrandel"}, {"limit", "30"}, {"country", "DE"}}),
              "U31;Null;3200\nU5;Null;500");
    // The world board holds everybody, wherever they play from.
    EXPECT_EQ(Split(s.Text("/api/board/world", kWorld), '\n').front(), "U31;Null;3200");
    EXPECT_EQ(Split(s.Text("/api/board/world", {{"table", "useKrandel"}, {"limit", "3"}}), '\n').size(), 3u);
}

TEST_P(ServerHttp, AnotherServerProcessesPostsShowWithinTheStalenessBound) {
    if (GetParam() == "sqlite") GTEST_SKIP() << "one process per SQLite file";
    std::string error;
    auto mine = server::OpenStore(Url(), 2, &error);
    auto theirs = server::OpenStore(Url(), 2, &error);
    ASSERT_TRUE(mine && theirs) << error;
    server::ServerOptions o = QuietTestOptions();
    // Allows a board held in memory to lag behind the database by 50 milliseconds, short enough
    // for the test to wait out.
    o.boardStaleSeconds = 0.05;
    RunningServer a(*mine, o), b(*theirs, o);
    ASSERT_EQ(a.Text("/api/score", ScoreForm("dev-a", "A", "10")), "Done");
    // This read matters for its side effect: without it, a would have no older board to serve, and
    // the wait below would prove nothing.
    ASSERT_EQ(a.Text("/api/board/world", kWorld), "A;Null;10");  // now held in a's memory
    ASSERT_EQ(b.Text("/api/score", ScoreForm("dev-b", "B", "20")), "Done");
    std::string seen;
    // Asks again until b's post appears. The 20 seconds are only a ceiling for slow machines; on
    // success the loop ends at once, and on failure the check below shows the last board seen.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         seen != "B;Null;20\nA;Null;10" && std::chrono::steady_clock::now() < end;)
        seen = a.Text("/api/board/world", kWorld);
    EXPECT_EQ(seen, "B;Null;20\nA;Null;10");
}

// Every test runs once for each backend, with the backend's name at the end of the test's name.
// Without TD_PG_URL the PostgreSQL half is reported as skipped, not failed.
INSTANTIATE_TEST_SUITE_P(Backends, ServerHttp, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace td::test
