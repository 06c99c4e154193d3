// The server's input checks and records on their own: forms, names, avatar
// addresses, numbers, rate buckets, offers and the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Form.h"
#include "RateLimiter.h"
#include "Records.h"
#include "Sanitize.h"
#include "ServerOptions.h"
#include "ServerStore.h"

namespace td::server {
namespace {

TEST(ServerForm, DecodesTheGamesPosts) {
    struct Case {
        const char* body;
        bool ok;
        FormFields fields;
    } cases[] = {
        {"table=useKrandel&limit=30", true, {{"table", "useKrandel"}, {"limit", "30"}}},
        {"name=A+B%3Bc%0A&x=", true, {{"name", "A B;c\n"}, {"x", ""}}},
        {"a=1&&b=2&", true, {{"a", "1"}, {"b", "2"}}},
        {"flag", true, {{"flag", ""}}},
        {"", true, {}},
        {"a=1&a=2", true, {{"a", "1"}}},  // the first copy wins
        {"a=%2", false, {}},
        {"a=%zz", false, {}},
        {"a=%", false, {}},
        {"=v", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto f = ParseForm(c.body);
        ASSERT_EQ(f.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*f, c.fields);
        }
    }
    std::string many;
    for (int i = 0; i < 33; ++i) many += "f" + std::to_string(i) + "=1&";
    EXPECT_FALSE(ParseForm(many));
    FormFields round = {{"name", "Zoë; \"x\"\r\n&=+%"}, {"table", "useKrandel"}};
    EXPECT_EQ(ParseForm(EncodeForm(round)), round);
}

TEST(ServerSanitize, NamesKeepTheBoardFormatAndReadableText) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Mia", "Mia"},
        {"a;b;c", "abc"},
        {"two\nlines\r\n", "twolines"},
        {"  padded  ", "padded"},
        {"tab\there\x1b[31m", "tabhere[31m"},
        {"\xE2\x80\xAE"
         "evil\xE2\x81\xA6",
         "evil"},  // direction override and isolate
        {"sep\xE2\x80\xA8"
         "line",
         "sepline"},  // U+2028
        {"c1\xC2\x85"
         "x",
         "c1x"},  // U+0085 next line
        {"bad\xFF\xC3"
         "byte",
         "badbyte"},                       // malformed UTF-8
        {"over\xC0\xAFlong", "overlong"},  // overlong "/"
        {"sur\xED\xA0\x80"
         "rogate",
         "surrogate"},
        {"Nguyễn Văn Anh", "Nguyễn Văn Anh"},
        {"محمد", "محمد"},
        {"王小明", "王小明"},
        {std::string(40, 'x'), std::string(32, 'x')},
        {std::string(20, 'x') + "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", std::string(20, 'x') + "😀😀😀😀😀😀😀😀😀😀😀😀"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << c.in;
    // Byte cap: 4-byte characters stop at 128 bytes (32 characters = 128).
    std::string emoji;
    for (int i = 0; i < 40; ++i) emoji += "😀";
    EXPECT_EQ(CleanName(emoji).size(), 128u);
    EXPECT_EQ(CleanName("é" + emoji).size(), 126u);  // never half a character
}

// The 32 a name may keep are what a reader counts as characters: an emoji
// sequence or a letter and its marks is kept whole or left out whole.
TEST(ServerSanitize, NamesAreCutBetweenGraphemeClusters) {
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 18 bytes
    const std::string wave = "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD";  // hand, medium skin tone
    const std::string flag = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";  // Japan
    const std::string accented = "e\xCC\x81";                     // e + combining acute
    const std::string namaste =
        "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";  // 4 clusters
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"a family as the 32nd character stays whole", std::string(31, 'x') + family + "y",
         std::string(31, 'x') + family},
        {"a skin tone stays on its hand", std::string(30, 'x') + wave + wave + "z", std::string(30, 'x') + wave + wave},
        {"a mark stays on its letter", std::string(31, 'x') + accented + "y", std::string(31, 'x') + accented},
        {"flags count one each", times(flag, 12) + std::string(25, 'x'), times(flag, 12) + std::string(20, 'x')},
        {"a Devanagari vowel sign stays on its consonant", std::string(28, 'x') + namaste + "y",
         std::string(28, 'x') + namaste},
        {"the byte cap drops a whole family", times(family, 9), times(family, 7)},
        {"outer spaces do not use up the count", "   " + std::string(32, 'x') + "   ", std::string(32, 'x')},
        {"a cut before a space leaves no trailing space", std::string(31, 'x') + " y", std::string(31, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << c.what;
}

TEST(ServerSanitize, AvatarAddressesMustBePublicHttp) {
    AvatarPolicy any;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://graph.example.com/123/picture?type=large", "https://graph.example.com/123/picture?type=large"},
        {"HTTP://Pics.Example.org/a.png", "HTTP://Pics.Example.org/a.png"},
        {"https://pics.example.org:443/a.png", "https://pics.example.org:443/a.png"},
        {"http://pics.example.org:80/a.png", "http://pics.example.org:80/a.png"},
        // Only the scheme's own port: another port reaches another service.
        {"HTTP://Pics.Example.org:8080/a.png", "Null"},
        {"http://pics.example.org:443/a.png", "Null"},
        {"https://pics.example.org:22/a.png", "Null"},
        {"https://pics.example.org:/a.png", "Null"},
        // Refused whole, never mended into another address.
        {"https://a.example.com/x;y.png", "Null"},
        {"https://a.example.com/x;y\n.png", "Null"},
        {"https://a.example.com/a.png;", "Null"},
        {"https://a.example.com/a\tb.png", "Null"},
        {"https://a.example.com/a.png\n", "Null"},
        {"Null", "Null"},
        {"", "Null"},
        {"ftp://example.com/a.png", "Null"},
        {"javascript:alert(1)", "Null"},
        {"//example.com/a.png", "Null"},
        {"http://127.0.0.1/a.png", "Null"},
        {"http://192.168.0.1/a.png", "Null"},
        {"http://2130706433/a.png", "Null"},
        {"http://0x7f.1/a.png", "Null"},
        {"http://[::1]/a.png", "Null"},
        {"http://localhost/a.png", "Null"},
        {"http://printer.local/a.png", "Null"},
        {"http://router/a.png", "Null"},
        {"http://user@evil.example.com/a.png", "Null"},
        {"https://example.com:99999/a.png", "Null"},
        {"https://example.com/a b.png", "Null"},
        {"https://example.com/\xC3\xA9.png", "Null"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanAvatar(c.in, any), c.out) << c.in;
    EXPECT_EQ(CleanAvatar("https://x.example.com/" + std::string(600, 'a'), any), "Null");

    AvatarPolicy onlyFb;
    onlyFb.hosts = {"fbcdn.net"};
    EXPECT_EQ(CleanAvatar("https://scontent.xx.fbcdn.net/p.jpg", onlyFb), "https://scontent.xx.fbcdn.net/p.jpg");
    EXPECT_EQ(CleanAvatar("https://fbcdn.net/p.jpg", onlyFb), "https://fbcdn.net/p.jpg");
    EXPECT_EQ(CleanAvatar("https://evilfbcdn.net/p.jpg", onlyFb), "Null");
    EXPECT_EQ(CleanAvatar("https://fbcdn.net.evil.com/p.jpg", onlyFb), "Null");

    AvatarPolicy local;
    local.allowLocal = true;
    EXPECT_EQ(CleanAvatar("http://127.0.0.1:5000/a.png", local), "http://127.0.0.1:5000/a.png");
    EXPECT_EQ(CleanAvatar("http://127.0.0.1:5000/a;b.png", local), "Null");
}

TEST(ServerSanitize, NumbersCountriesAndDeviceIds) {
    EXPECT_EQ(ParseCount("0", 10), 0);
    EXPECT_EQ(ParseCount("0010", 10), 10);
    for (const char* bad : {"", "-1", "+1", "1.0", "1e2", " 1", "1 ", "11", "0x1", "١"})
        EXPECT_FALSE(ParseCount(bad, 10)) << bad;
    EXPECT_FALSE(ParseCount("9999999999999999999", INT64_MAX));

    EXPECT_EQ(ParseCountry("us"), "US");
    EXPECT_EQ(ParseCountry("VNM"), "VNM");
    EXPECT_EQ(ParseCountry("Null"), "");
    EXPECT_EQ(ParseCountry(""), "");
    for (const char* bad : {"U", "USAX", "U1", "U-", "NULL;", "é"}) EXPECT_FALSE(ParseCountry(bad)) << bad;

    EXPECT_TRUE(IsValidDeviceId("3f2a9c1e-77b0-4c5e-9d1a-2b3c4d5e6f70"));
    for (std::string bad : {std::string(""), std::string("Null"), std::string("a b"), std::string("a;b"),
                            std::string("a\nb"), std::string(129, 'a'), std::string("\xC3\xA9")})
        EXPECT_FALSE(IsValidDeviceId(bad)) << bad;
    EXPECT_TRUE(IsValidDeviceId(std::string(128, 'a')));

    std::string key = DeviceKey("device-1");
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key, DeviceKey("device-1"));
    EXPECT_NE(key, DeviceKey("device-2"));
    EXPECT_EQ(DeviceKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(DeviceTag(key), key.substr(0, 10));
}

TEST(ServerRateLimit, BucketSpendsItsBurstThenRefillsAtTheRate) {
    RateLimiter limiter({2, 4});  // 2 a second, 4 at once
    double t = 1000;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.Allow("a", t)) << i;
    int retry = 0;
    EXPECT_FALSE(limiter.Allow("a", t, &retry));
    EXPECT_EQ(retry, 1);
    EXPECT_TRUE(limiter.Allow("b", t));  // buckets are per key
    EXPECT_FALSE(limiter.Allow("a", t + 0.25));
    EXPECT_TRUE(limiter.Allow("a", t + 0.5));  // one token back after half a second
    EXPECT_FALSE(limiter.Allow("a", t + 0.5));
    // A long pause refills only up to the burst.
    t += 100;
    int allowed = 0;
    while (limiter.Allow("a", t)) ++allowed;
    EXPECT_EQ(allowed, 4);
    // A clock that steps back does not hand out tokens.
    EXPECT_FALSE(limiter.Allow("a", t - 50));

    RateLimiter slow({0.25, 1});
    EXPECT_TRUE(slow.Allow("x", 0));
    EXPECT_FALSE(slow.Allow("x", 0, &retry));
    EXPECT_EQ(retry, 4);
    EXPECT_FALSE(slow.Allow("x", 3, &retry));
    EXPECT_EQ(retry, 1);
}

TEST(ServerRateLimit, KeyTableStaysBounded) {
    RateLimiter limiter({1, 2}, 100);
    for (int i = 0; i < 1000; ++i) limiter.Allow("k" + std::to_string(i), 0);
    EXPECT_LE(limiter.KeyCount(), 100u);
    // A key whose bucket refilled is dropped first, and a busy key survives
    // the sweep of idle ones.
    RateLimiter l2({1, 2}, 3);
    l2.Allow("busy", 10);
    l2.Allow("busy", 10);
    l2.Allow("idle1", 0);
    l2.Allow("idle2", 0);
    l2.Allow("new", 10);  // full: the idle ones, refilled by now, go
    EXPECT_EQ(l2.KeyCount(), 2u);
    EXPECT_FALSE(l2.Allow("busy", 10));
}

TEST(ServerRateLimit, AFloodOfNewKeysNeverFreesAThrottledOne) {
    RateLimiter limiter({1, 3}, 100);
    double t = 50;
    for (int i = 0; i < 3; ++i) limiter.Allow("abuser", t);
    ASSERT_FALSE(limiter.Allow("abuser", t));
    // Ten times the table's size of made-up keys, each spending one token,
    // within the same second.
    for (int i = 0; i < 1000; ++i) limiter.Allow("made-up-" + std::to_string(i), t + i * 0.0001);
    EXPECT_LE(limiter.KeyCount(), 100u);
    EXPECT_FALSE(limiter.Allow("abuser", t + 0.2));
    // Real keys still get in while the flood lasts.
    EXPECT_TRUE(limiter.Allow("newcomer", t + 0.2));
}

TEST(ServerRateLimit, TinyRatesGiveABoundedRetryAfter) {
    for (const char* text : {"1e-300", "1e-30/1", "0.000001/1"}) {
        SCOPED_TRACE(text);
        RateLimit r;
        ASSERT_TRUE(ParseRateLimit(text, &r));
        RateLimiter limiter(r);
        EXPECT_TRUE(limiter.Allow("a", 10));
        int retry = 0;
        EXPECT_FALSE(limiter.Allow("a", 10, &retry));
        EXPECT_EQ(retry, RateLimiter::kMaxRetryAfter);
    }
}

TEST(ServerRateLimit, ParsesRateAndBurst) {
    struct Case {
        const char* text;
        bool ok;
        double rate, burst;
    } cases[] = {{"20/100", true, 20, 100}, {"0.5", true, 0.5, 3}, {"3", true, 3, 15}, {"0", true, 0, 0},
                 {"off", true, 0, 0},       {"-1", false, 0, 0},   {"x", false, 0, 0}, {"5/0", false, 0, 0},
                 {"5/", false, 0, 0},       {"5/2x", false, 0, 0}, {"", false, 0, 0}};
    for (const Case& c : cases) {
        RateLimit r{-1, -1};
        ASSERT_EQ(ParseRateLimit(c.text, &r), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(r.rate, c.rate) << c.text;
        EXPECT_DOUBLE_EQ(r.burst, c.burst) << c.text;
    }
}

TEST(ServerRecords, FormatsOffersBoardsAndConfig) {
    int64_t day = DayNumber(1772452800);  // 2026-03-02 12:00 UTC
    EXPECT_EQ(DayCode(day), "20260302");
    EXPECT_EQ(DayNumber(0), 0);
    EXPECT_EQ(DayNumber(86399), 0);
    EXPECT_EQ(DayNumber(-1), -1);
    EXPECT_EQ(DayCode(DayNumber(951782400)), "20000229");

    EXPECT_EQ(FormatMission({7, 2, 20, 3, 1}, day), "7;20260302;2;20;3;1");
    EXPECT_EQ(FormatChallenge({4, "DASH", 1, 2, 5}, day), "4;20260302;DASH;1;2,5");
    EXPECT_EQ(FormatBoard({{"A", "Null", 3}, {"B", "https://x.example.com/b", 2}}),
              "A;Null;3\nB;https://x.example.com/b;2");
    EXPECT_EQ(FormatBoard({}), "");
    EXPECT_EQ(FormatConfig({{"TimeShowGameOverAds", "30"}, {"x", "y"}}), "TimeShowGameOverAds=30\nx=y");
}

TEST(ServerRecords, OnlyRowsTheGameCanUseAreOffered) {
    struct MCase {
        MissionRow row;
        bool usable;
    } missions[] = {
        {{1, 0, 10, 0, 500}, true}, {{1, 99, 1, 4, 1}, true},  {{1, -1, 10, 0, 5}, false}, {{1, 100, 10, 0, 5}, false},
        {{1, 0, 0, 0, 5}, false},   {{1, 0, 10, 5, 5}, false}, {{1, 0, 10, -1, 5}, false}, {{1, 0, 10, 0, 0}, false},
    };
    for (const MCase& m : missions) EXPECT_EQ(IsUsable(m.row), m.usable) << FormatMission(m.row, 0);
    struct CCase {
        ChallengeRow row;
        bool usable;
    } challenges[] = {
        {{1, "RUN", 0, 1, 2}, true},  {{1, "RUN", 0, 5, 5}, true},
        {{1, "", 0, 1, 2}, false},    {{1, "RU;N", 0, 1, 2}, false},
        {{1, "run", 0, 1, 2}, false}, {{1, "RU N", 0, 1, 2}, false},
        {{1, "RUN", 5, 1, 2}, false}, {{1, "RUN", 0, 3, 2}, false},
        {{1, "RUN", 0, 0, 2}, false}, {{1, std::string(17, 'A'), 0, 1, 2}, false},
    };
    for (const CCase& c : challenges) EXPECT_EQ(IsUsable(c.row), c.usable) << FormatChallenge(c.row, 0);

    // The seeds are what a new database offers: all of them usable.
    for (const MissionRow& m : SeedMissions()) EXPECT_TRUE(IsUsable(m)) << m.id;
    for (const ChallengeRow& c : SeedChallenges()) EXPECT_TRUE(IsUsable(c)) << c.id;
}

// What a new database offers, as a player meets it over the days: every
// mission item and every reward, words of 3 to 8 letters in every language
// the game speaks, and no row paying far more or less than another for the
// run it asks for.
TEST(ServerRecords, TheSeededOffersAreVariedAndFair) {
    std::set<int> itemKinds, missionRewards, challengeRewards;
    for (const MissionRow& m : SeedMissions()) {
        itemKinds.insert(m.itemKind);
        missionRewards.insert(m.rewardKind);
        // About three mission items a minute of running: at most four minutes.
        EXPECT_GE(m.itemCount, 3) << m.id;
        EXPECT_LE(m.itemCount, 12) << m.id;
        const double perItem = RewardWorth(m.rewardKind, m.rewardAmount) / static_cast<double>(m.itemCount);
        EXPECT_GE(perItem, 75) << "mission " << m.id << " pays too little for its items";
        EXPECT_LE(perItem, 130) << "mission " << m.id << " pays too much for its items";
    }
    EXPECT_EQ(itemKinds, (std::set<int>{0, 1, 2, 3, 4, 5})) << "a mission item the game has is never asked for";
    EXPECT_EQ(missionRewards, (std::set<int>{0, 1, 2, 3, 4}));

    std::set<std::string> languages, words;
    for (const ChallengeRow& c : SeedChallenges()) {
        const SeedWord w = SeedChallengeWord(c.id);
        EXPECT_FALSE(w.language.empty()) << c.word << " belongs to no language";
        EXPECT_FALSE(w.meaning.empty()) << c.word;
        languages.insert(w.language);
        EXPECT_TRUE(words.insert(c.word).second) << c.word << " twice";
        EXPECT_GE(c.word.size(), 3u) << c.word;
        EXPECT_LE(c.word.size(), 8u) << c.word;
        challengeRewards.insert(c.rewardKind);
        // The amount the game pays is drawn from min up to max - 1.
        const double paid = c.rewardMax > c.rewardMin ? (c.rewardMin + c.rewardMax - 1) / 2.0 : c.rewardMin;
        const double perLetter = RewardWorth(c.rewardKind, paid) / static_cast<double>(c.word.size());
        EXPECT_GE(perLetter, 40) << c.word << " pays too little for its letters";
        EXPECT_LE(perLetter, 190) << c.word << " pays too much for its letters";
    }
    EXPECT_EQ(challengeRewards, (std::set<int>{0, 1, 2, 3, 4}));
    // The game's languages are its language files.
    std::set<std::string> spoken;
    for (const auto& f : std::filesystem::directory_iterator(TD_LANG_DIR))
        if (f.path().extension() == ".json" && f.path().stem() != "fonts") spoken.insert(f.path().stem().string());
    ASSERT_GE(spoken.size(), 11u);
    for (const std::string& lang : spoken) EXPECT_TRUE(languages.count(lang)) << "no challenge word in " << lang;
    for (const std::string& lang : languages) EXPECT_TRUE(spoken.count(lang)) << lang << " is not a game language";
}

TEST(ServerRecords, OfferOfDayTakesTurns) {
    std::vector<MissionRow> rows = {{10, 0, 1, 0, 100}, {20, 0, 1, 0, 100}, {30, 0, 1, 0, 100}};
    std::vector<int64_t> got;
    for (int64_t d : {0, 1, 2, 3, 4, -1}) got.push_back(OfferOfDay(rows, d)->id);
    EXPECT_EQ(got, (std::vector<int64_t>{10, 20, 30, 10, 20, 30}));
    EXPECT_FALSE(OfferOfDay(std::vector<MissionRow>{}, 5));
}

TEST(ServerOptionsTest, ReadsTheCommandLine) {
    ServerOptions o;
    std::string error;
    const char* argv[] = {"tarvelo-server",
                          "--listen",
                          "0.0.0.0:9000",
                          "--db=postgresql://u@h/db",
                          "--rate-device",
                          "0",
                          "--avatar-host",
                          "a.com",
                          "--avatar-host=b.com",
                          "--threads",
                          "3",
                          "--static",
                          "web"};
    ASSERT_EQ(ParseCommandLine(static_cast<int>(std::size(argv)), argv, &o, &error), ParseOutcome::Run) << error;
    EXPECT_EQ(o.host, "0.0.0.0");
    EXPECT_EQ(o.port, 9000);
    EXPECT_EQ(o.db, "postgresql://u@h/db");
    EXPECT_FALSE(o.perDevice.Enabled());
    EXPECT_EQ(o.avatars.hosts, (std::vector<std::string>{"a.com", "b.com"}));
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.staticDir, "web");

    struct Bad {
        std::vector<const char*> args;
        const char* mentions;
    } bads[] = {
        {{"--listen", "nowhere"}, "--listen"},
        {{"--listen", "h:70000"}, "--listen"},
        {{"--threads", "0"}, "--threads"},
        {{"--db"}, "--db"},
        {{"--frobnicate"}, "frobnicate"},
        {{"--max-body", "10"}, "--max-body"},
        {{"--rate-address", "fast"}, "--rate-address"},
    };
    for (const Bad& b : bads) {
        std::vector<const char*> args = {"tarvelo-server"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        ServerOptions x;
        EXPECT_EQ(ParseCommandLine(static_cast<int>(args.size()), args.data(), &x, &error), ParseOutcome::Error)
            << b.mentions;
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
    const char* help[] = {"tarvelo-server", "--help"};
    EXPECT_EQ(ParseCommandLine(2, help, &o, &error), ParseOutcome::Help);

    std::string host;
    int port = 0;
    ASSERT_TRUE(ParseListen("[::1]:8080", &host, &port));
    EXPECT_EQ(host, "::1");
    ASSERT_TRUE(ParseListen(":0", &host, &port));
    EXPECT_EQ(host, "0.0.0.0");
    EXPECT_EQ(port, 0);
}

TEST(ServerStoreUrl, PasswordsNeverReachTheLog) {
    EXPECT_EQ(RedactUrl("postgresql://user:hunter2@db.example.com/td"), "postgresql://user:***@db.example.com/td");
    EXPECT_EQ(RedactUrl("postgresql://db/td?user=u&password=hunter2&sslmode=require"),
              "postgresql://db/td?user=u&password=***&sslmode=require");
    EXPECT_EQ(RedactUrl("postgresql://user@db/td"), "postgresql://user@db/td");
    struct Case {
        const char* url;
        const char* redacted;
    } cases[] = {
        {"postgresql://db/td?sslpassword=a&password=hunter2", "postgresql://db/td?sslpassword=***&password=***"},
        {"postgresql://db/td?password=x&password=hunter2", "postgresql://db/td?password=***&password=***"},
        {"postgresql://db/td?PassWord=hunter2", "postgresql://db/td?PassWord=***"},
        {"postgresql://db/td?pass%77ord=hunter2&sslmode=require", "postgresql://db/td?pass%77ord=***&sslmode=require"},
        {"postgresql://u:hunter2@h1:5432,h2/td?password=hunter2", "postgresql://u:***@h1:5432,h2/td?password=***"},
        {"postgresql://u:p@hunter2@db/td", "postgresql://u:***@db/td"},
        {"postgres://:hunter2@db", "postgres://:***@db"},
        {"postgresql://db/td?options=-c%20search_path%3Dx", "postgresql://db/td?options=-c%20search_path%3Dx"},
    };
    for (const Case& c : cases) EXPECT_EQ(RedactUrl(c.url), c.redacted) << c.url;
    std::string error;
    EXPECT_FALSE(OpenStore("mysql://user:hunter2@x/db", 1, &error));
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    EXPECT_FALSE(OpenStore("sqlite:", 1, &error));
    EXPECT_FALSE(OpenStore("sqlite:/nonexistent-dir/for/sure/x.db", 1, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(OpenStore("postgresql://user:hunter2@127.0.0.1:1/db?connect_timeout=2", 1, &error));
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

}  // namespace
}  // namespace td::server
