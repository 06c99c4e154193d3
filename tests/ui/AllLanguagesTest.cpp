// The language loader on prepared tables: what a player sees when a file or
// a text is missing or malformed, the embedded values, the lookups, and the
// fonts it registers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "ui/AllLanguages.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Positions in AllLanguages::kLanguages, used to pick a table of the fixture and as the language
// index of the loaded fields. They follow the order of that table: if it were reordered, the
// expected prefixes such as "JP:" would no longer belong to the index asked for.
constexpr int kEN = 0, kRU = 1, kJP = 7, kKR = 8, kVN = 10;

// A complete table for one language: every text reads "<code>:<key>" and
// every entry "<code>:<key>[<n>]", so a test can tell whose text it sees.
Json FullTexts(const std::string& code) {
    // Built from the loader's own key list, so a key added there appears in the prepared tables
    // without a change here.
    Json texts = Json::object();
    for (const auto& k : AllLanguages::Keys()) {
        // An entries count of 0 marks a plain key. Otherwise it is the list's length: heroInfoHero
        // has 7, so for JP it runs from "JP:heroInfoHero[0]" to "JP:heroInfoHero[6]".
        if (k.entries == 0) {
            texts[k.name] = code + ":" + k.name;
        } else {
            Json list = Json::array();
            for (int e = 0; e < k.entries; ++e) list.push_back(code + ":" + k.name + "[" + std::to_string(e) + "]");
            texts[k.name] = list;
        }
    }
    return texts;
}

// A test edits the tables in memory, Write puts them on disk, Load reads them into the static
// fields of AllLanguages, and the checks look at those fields and at the captured warnings. An
// edit made after Write does not reach the loader. TearDown leaves the loaded fields as they are,
// so a test has to load what it reads.
class LanguageLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("td_lang_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A file left by an interrupted run could stand in for one that a test leaves out on
        // purpose.
        fs::remove_all(dir);
        // The name of a parameterised test holds a slash, as in
        // "ShowEnglishAndAreLogged/MissingKey", so the path can be two new levels deep and both
        // have to be made.
        fs::create_directories(dir);
        for (int i = 0; i < AllLanguages::kCount; ++i) texts[i] = FullTexts(AllLanguages::kLanguages[i].code);
        // Keeps warnings and worse as "category: text", the form Logged searches. The sink
        // captures this fixture, so it must not outlive it.
        SetLogSink([this](LogLevel level, const char* cat, const std::string& text) {
            if (level >= LogLevel::Warn) warnings.push_back(std::string(cat) + ": " + text);
        });
    }
    void TearDown() override {
        ResetLogSink();
        fs::remove_all(dir);
        // The test of embedded values changes this global, which would otherwise carry over into
        // the next test.
        Modules::coinBonusInvite = 300;
    }

    // Writes every language file (those in `skip` left out) and a fonts.json.
    void Write(std::set<int> skip = {}) {
        for (int i = 0; i < AllLanguages::kCount; ++i) {
            if (skip.count(i)) continue;
            Json doc;
            doc["language"] = AllLanguages::kLanguages[i].name;
            doc["code"] = AllLanguages::kLanguages[i].code;
            doc["texts"] = texts[i];
            WriteRaw(std::string(AllLanguages::kLanguages[i].file) + ".json", doc.dump(2));
        }
        if (writeFonts) WriteRaw("fonts.json", fonts.dump(2));
    }
    // The temporary stream closes at the end of the statement, so the whole body is on disk before
    // a following Load. Opening it truncates, which lets a test call Write first and then replace
    // a single file with a broken one.
    void WriteRaw(const std::string& name, const std::string& body) { std::ofstream(dir / name) << body; }
    bool Load() { return AllLanguages::Load(dir.string()); }

    // Both parts must occur in the same line: a file name from one warning and a reason from
    // another do not make a match.
    bool Logged(const std::string& a, const std::string& b = "") const {
        for (const std::string& w : warnings)
            if (w.find(a) != std::string::npos && w.find(b) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    // One table per language, in the order of kLanguages.
    Json texts[AllLanguages::kCount];
    Json fonts = Json::parse(R"({"fonts": {}})");
    bool writeFonts = true;
    std::vector<std::string> warnings;
};

TEST_F(LanguageLoader, CompleteTablesFillEveryFieldWithItsOwnLanguage) {
    fonts = Json::parse(R"({"fonts": {}})");
    writeFonts = false;  // fonts are checked on their own below
    Write();
    Load();
    EXPECT_EQ(AllLanguages::menuTapToPlay[kEN], "EN:menuTapToPlay");
    EXPECT_EQ(AllLanguages::menuTapToPlay[kVN], "VN:menuTapToPlay");
    // The first index is the entry and the second the language, the same order in which Text takes
    // them.
    EXPECT_EQ(AllLanguages::heroInfoHoverboard[9][kJP], "JP:heroInfoHoverboard[9]");
    EXPECT_EQ(AllLanguages::otherInfoItemBonus[4][kRU], "RU:otherInfoItemBonus[4]");
    // The lookup by name reads the same fields.
    EXPECT_EQ(&AllLanguages::Text("menuTapToPlay", kKR), &AllLanguages::menuTapToPlay[kKR]);
    // Addresses are compared, not strings, so Text has to return a reference to the field itself;
    // an equal copy would fail.
    EXPECT_EQ(&AllLanguages::Text("heroInfoHero", 6, kRU), &AllLanguages::heroInfoHero[6][kRU]);
    // Only a line containing ".json:" fails the test; other warnings are let through.
    for (const std::string& w : warnings) EXPECT_EQ(w.find(".json:"), std::string::npos) << w;
}

// One way to damage the Japanese table, with the text that must be shown afterwards and the reason
// that must be logged.
struct Gap {
    const char* name;
    std::function<void(Json& ja)> damage;  // applied to the Japanese texts
    const char* key;
    int entry;             // -1 for a plain key
    const char* expected;  // what Japanese shows afterwards
    const char* logged;    // a part of the log line
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it a Gap would be shown as raw bytes.
void PrintTo(const Gap& g, std::ostream* os) { *os << g.name; }

// WithParamInterface adds only the parameter, as the fixture already derives from Test. The cases
// thus share its directory, tables and log capture.
class LanguageLoaderGaps : public LanguageLoader, public ::testing::WithParamInterface<Gap> {};

TEST_P(LanguageLoaderGaps, ShowEnglishAndAreLogged) {
    const Gap& g = GetParam();
    // Has to come before Write, which is what carries the table to disk.
    g.damage(texts[kJP]);
    Write();
    EXPECT_FALSE(Load());
    // An entry of -1 selects the lookup for plain keys, any other value the one for lists.
    const std::string& shown = g.entry < 0 ? AllLanguages::Text(g.key, kJP) : AllLanguages::Text(g.key, g.entry, kJP);
    EXPECT_EQ(shown, g.expected);
    // The file is named "ja" although the language's code is "JP"; log lines are matched by the
    // file name.
    EXPECT_TRUE(Logged("ja.json", g.logged)) << "no log line with ja.json and '" << g.logged << "'";
    // The other languages keep their own text.
    const std::string& korean = g.entry < 0 ? AllLanguages::Text(g.key, kKR) : AllLanguages::Text(g.key, g.entry, kKR);
    EXPECT_EQ(korean.substr(0, 3), "KR:");
}

// In ShortList, erasing index 4 of 7 entries moves the old 5 and 6 down to 4 and 5. Position 6 is
// then empty and shows English, while position 3 keeps its Japanese. UnknownKey takes nothing
// away, so the Japanese text stays and the extra key is merely logged. The last argument makes the
// case names part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLoaderGaps,
    ::testing::Values(
        Gap{"MissingKey", [](Json& t) { t.erase("menuShop"); }, "menuShop", -1, "EN:menuShop", "menuShop"},
        Gap{"EmptyText", [](Json& t) { t["menuShop"] = ""; }, "menuShop", -1, "EN:menuShop", "empty"},
        Gap{"NumberForText", [](Json& t) { t["menuShop"] = 5; }, "menuShop", -1, "EN:menuShop", "not a string"},
        // Which entry went is unknowable; the tail the list lacks is English.
        Gap{"ShortList", [](Json& t) { t["heroInfoHero"].erase(4); }, "heroInfoHero", 6, "EN:heroInfoHero[6]",
            "has 6 entries"},
        Gap{"ShortListKeepsItsHead", [](Json& t) { t["heroInfoHero"].erase(4); }, "heroInfoHero", 3,
            "JP:heroInfoHero[3]", "has 6 entries"},
        Gap{"EmptyEntry", [](Json& t) { t["otherNameItemBonus"][2] = ""; }, "otherNameItemBonus", 2,
            "EN:otherNameItemBonus[2]", "otherNameItemBonus[2] is empty"},
        Gap{"TextForList", [](Json& t) { t["heroInfoHoverboard"] = "x"; }, "heroInfoHoverboard", 0,
            "EN:heroInfoHoverboard[0]", "not a list"},
        Gap{"MissingList", [](Json& t) { t.erase("otherInfoItemBonus"); }, "otherInfoItemBonus", 4,
            "EN:otherInfoItemBonus[4]", "otherInfoItemBonus"},
        Gap{"UnknownKey", [](Json& t) { t["menuShopp"] = "typo"; }, "menuShop", -1, "JP:menuShop", "menuShopp"}),
    [](const ::testing::TestParamInfo<Gap>& info) { return std::string(info.param.name); });

// Leaves out ko.json alone and checks that both a plain key and a list entry fall back, while
// Japanese is unaffected.
TEST_F(LanguageLoader, MissingFileShowsEnglishForThatLanguageOnly) {
    Write({kKR});
    EXPECT_FALSE(Load());
    EXPECT_EQ(AllLanguages::menuPlay[kKR], "EN:menuPlay");
    EXPECT_EQ(AllLanguages::heroInfoHero[2][kKR], "EN:heroInfoHero[2]");
    EXPECT_EQ(AllLanguages::menuPlay[kJP], "JP:menuPlay");
    EXPECT_TRUE(Logged("ko.json", "missing"));
    // One line for the file, not one per key.
    int lines = 0;
    // The comparison yields a bool, so each warning that names the file adds 1.
    for (const std::string& w : warnings) lines += w.find("ko.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(LanguageLoader, MalformedFileShowsEnglish) {
    Write();
    // Replaces the complete file with one that breaks off after a finished menuPlay. That text
    // must not be used either: a file that does not parse counts as a whole.
    WriteRaw("ru.json", "{\"language\": \"Русский\", \"texts\": {\"menuPlay\": \"ИГРАТЬ\",");
    EXPECT_FALSE(Load());
    EXPECT_EQ(AllLanguages::menuPlay[kRU], "EN:menuPlay");
    EXPECT_TRUE(Logged("ru.json", "not valid JSON"));
}

// Two different faults in one load: vi.json has no "texts" and falls back to English, whereas
// ru.json differs only in its code and keeps its texts.
TEST_F(LanguageLoader, FileWithoutTextsOrWithTheWrongCodeIsReported) {
    Write();
    WriteRaw("vi.json", R"({"language": "Tiếng Việt", "code": "VN", "strings": {}})");
    Json ru;
    ru["language"] = "Русский";
    ru["code"] = "RS";
    ru["texts"] = texts[kRU];
    WriteRaw("ru.json", ru.dump());
    EXPECT_FALSE(Load());
    EXPECT_EQ(AllLanguages::menuPlay[kVN], "EN:menuPlay");
    EXPECT_TRUE(Logged("vi.json", "texts"));
    // A wrong label is reported, but the texts still serve.
    EXPECT_EQ(AllLanguages::menuPlay[kRU], "RU:menuPlay");
    EXPECT_TRUE(Logged("ru.json", "code"));
}

// Follows the fallback to its end: a language's own text, then English, then the key's name.
// Japanese lacks the key and Korean lacks its file, yet both end at "topLoading"; Russian still
// has its own text.
TEST_F(LanguageLoader, TextEnglishLacksShowsItsKeyEverywhereItIsMissing) {
    texts[kEN].erase("topLoading");
    texts[kJP].erase("topLoading");
    Write({kKR});
    EXPECT_FALSE(Load());
    EXPECT_EQ(AllLanguages::topLoading[kEN], "topLoading");
    EXPECT_EQ(AllLanguages::topLoading[kJP], "topLoading");
    EXPECT_EQ(AllLanguages::topLoading[kKR], "topLoading");
    EXPECT_EQ(AllLanguages::topLoading[kRU], "RU:topLoading");
    EXPECT_TRUE(Logged("en.json", "topLoading"));
}

TEST_F(LanguageLoader, EveryFileMissingStillLeavesNoBlankText) {
    Write(/*skip all*/ {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_FALSE(Load());
    // max(1, entries) gives a plain key, whose count is 0, one pass as entry 0. List entries fall
    // back to the bare key name, without an index.
    for (const auto& k : AllLanguages::Keys())
        for (int i = 0; i < AllLanguages::kCount; ++i)
            for (int e = 0; e < std::max(1, k.entries); ++e) EXPECT_EQ(AllLanguages::Text(k.name, e, i), k.name);
}

TEST_F(LanguageLoader, EmbeddedValuesAreFilledInWhenTheTablesAreMade) {
    texts[kEN]["menuNoteInvite"] = "Invite <color=green>({coinBonusInvite} coins/ friend)</color>.";
    texts[kVN]["menuInforDetail"] = "Trò chơi {gameName} vui";
    texts[kJP]["notifiTitle"] = "{gameName}";
    // Covers a name that occurs twice in a row and one the loader does not know: the first is
    // replaced both times, the second keeps its braces and is logged.
    texts[kRU]["menuShop"] = "{gameName}{gameName} {notAValue}";
    // Must be set before Load, because the number is written into the text at that point.
    Modules::coinBonusInvite = 450;
    Write();
    Load();
    EXPECT_EQ(AllLanguages::menuNoteInvite[kEN], "Invite <color=green>(450 coins/ friend)</color>.");
    EXPECT_EQ(AllLanguages::menuInforDetail[kVN], "Trò chơi Tarvelo Dash vui");
    EXPECT_EQ(AllLanguages::notifiTitle[kJP], AllLanguages::gameName);
    EXPECT_EQ(AllLanguages::menuShop[kRU], "Tarvelo DashTarvelo Dash {notAValue}");
    EXPECT_TRUE(Logged("notAValue"));
    // The value of that moment stays: the tables are not remade on a change.
    Modules::coinBonusInvite = 10;
    EXPECT_EQ(AllLanguages::Text("menuNoteInvite", kEN), "Invite <color=green>(450 coins/ friend)</color>.");
}

TEST_F(LanguageLoader, LookupsOutsideTheTablesStayReadable) {
    Write();
    Load();
    EXPECT_EQ(AllLanguages::Text("menuNoSuchKey", kJP), "menuNoSuchKey");
    EXPECT_TRUE(Logged("menuNoSuchKey"));
    // A language index out of range, whether one past the end or negative, reads as English.
    EXPECT_EQ(AllLanguages::Text("menuPlay", AllLanguages::kCount), "EN:menuPlay");
    EXPECT_EQ(AllLanguages::Text("menuPlay", -1), "EN:menuPlay");
    // The entries run from 0 to 6, so 7 is the first one outside. A bad entry gives the key's
    // name, unlike a bad language, which gives English.
    EXPECT_EQ(AllLanguages::Text("heroInfoHero", 7, kJP), "heroInfoHero");
    EXPECT_EQ(AllLanguages::Text("heroInfoHero", -1, kJP), "heroInfoHero");
    // A nested key asked as plain reads its first entry.
    EXPECT_EQ(AllLanguages::Text("heroInfoHero", kJP), "JP:heroInfoHero[0]");
}

TEST(LanguageIndex, FindsLanguagesByShownNameAndByCode) {
    struct Row {
        const char* text;
        // The expected index, or -1 where nothing matches.
        int byName, byCode;
    };
    // Matching is exact: "Deutsche" is the listed name and "Deutsch" finds nothing, and "en" does
    // not match the code "EN". A shown name is not found as a code, nor a code as a name.
    const Row rows[] = {
        {"English", 0, -1}, {"EN", -1, 0}, {"Deutsche", 3, -1}, {"Deutsch", -1, -1},    {"عربى", 6, -1}, {"SA", -1, 6},
        {"日本語", 7, -1},  {"JP", -1, 7}, {"VN", -1, 10},      {"Tiếng Việt", 10, -1}, {"en", -1, -1},  {"", -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(AllLanguages::IndexOfLanguage(r.text), r.byName) << r.text;
        EXPECT_EQ(AllLanguages::IndexOfCode(r.text), r.byCode) << r.text;
    }
}

// ---- fonts

bool Installed(const char* file) { return !FontLibrary::FindFile(file).empty(); }

TEST_F(LanguageLoader, FontFacesAreReadInOrderWithTheirCollectionFace) {
    // The second Japanese face gives no "face" number, and the Korean one gives -1, which is out
    // of range.
    fonts = Json::parse(R"({"fonts": {"JP": {"A": [{"file": "NotoSansCJK-Bold.ttc", "face": 0},
                                                   {"file": "NotoSans-Bold.ttf"}],
                                             "B": [{"file": "NotoSansCJK-Regular.ttc", "face": 0}]},
                                      "KR": {"A": [{"file": "NotoSansCJK-Bold.ttc", "face": -1}], "B": []}}})");
    Write();
    EXPECT_FALSE(Load());  // nine languages lack fonts, and KR has a bad face
    const auto& a = AllLanguages::FontFaces(kJP, FontRole::A);
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].file, "NotoSansCJK-Bold.ttc");
    EXPECT_EQ(a[0].face, 0);
    EXPECT_EQ(a[1].file, "NotoSans-Bold.ttf");
    EXPECT_EQ(AllLanguages::FontFaces(kJP, FontRole::B).size(), 1u);
    // The bad number is replaced by 0 and the entry itself is kept.
    EXPECT_EQ(AllLanguages::FontFaces(kKR, FontRole::A).at(0).face, 0);
    EXPECT_TRUE(Logged("fonts.json", "bad face"));
    EXPECT_TRUE(Logged("fonts.json", "EN"));
    EXPECT_TRUE(AllLanguages::FontFaces(kEN, FontRole::A).empty());
}

TEST_F(LanguageLoader, RegisteredFontsLeaveOutWhatIsNotInstalled) {
    // Registration depends on the fonts of the machine, so without this file the expected face
    // could not appear.
    if (!Installed("NotoSans-Bold.ttf")) GTEST_SKIP() << "fonts-noto-core not installed";
    fonts = Json::parse(R"({"fonts": {"RU": {"A": [{"file": "NoSuchFont-Bold.ttf"}, {"file": "NotoSans-Bold.ttf"}],
                                             "B": [{"file": "NoSuchFont-Regular.ttf"}]}}})");
    Write();
    Load();
    AllLanguages::RegisterFonts();
    // Both lists are indexed by language, so their size is settled before they are read at kRU and
    // kJP.
    ASSERT_EQ(AllLanguages::listFontLangA.size(), size_t(AllLanguages::kCount));
    ASSERT_EQ(AllLanguages::listFontLangB.size(), size_t(AllLanguages::kCount));
    const FontDesc& a = FontLibrary::Get(AllLanguages::listFontLangA[kRU]);
    // Of the two faces listed, the one that is not installed is dropped and the other moves to the
    // front.
    ASSERT_EQ(a.faces.size(), 1u);
    EXPECT_EQ(fs::path(a.faces[0].path).filename(), "NotoSans-Bold.ttf");
    EXPECT_EQ(a.language, "ru");
    EXPECT_TRUE(Logged("NoSuchFont-Bold.ttf"));
    // Nothing usable left: the library's own choice for the language.
    EXPECT_EQ(AllLanguages::listFontLangB[kRU], FontLibrary::ForLanguage("ru", FontRole::B));
    // Japanese has no entry in this fonts.json at all and ends at the same default as a list with
    // nothing usable.
    EXPECT_EQ(AllLanguages::listFontLangA[kJP], FontLibrary::ForLanguage("ja", FontRole::A));
}

TEST(LanguageFontsRegistered, ShippedFontsGiveEachLanguageItsFaceAndShapingTag) {
    if (!Installed("NotoSansCJK-Bold.ttc") || !Installed("NotoSans-Bold.ttf"))
        GTEST_SKIP() << "fonts-noto-core / fonts-noto-cjk not installed";
    // Reads the shipped tables rather than prepared ones, and Load must return true for them.
    ASSERT_TRUE(AllLanguages::Load(AllLanguages::DefaultDir()));
    AllLanguages::RegisterFonts();
    struct Row {
        int lang;
        FontRole role;
        const char* file;
        // The index inside a collection file: NotoSansCJK is expected at 0 for Japanese, 1 for
        // Korean and 2 for Simplified Chinese.
        int face;
        const char* tag;
    };
    const Row rows[] = {
        {kEN, FontRole::A, "NotoSans-Bold.ttf", 0, "en"},
        {kRU, FontRole::B, "NotoSans-Regular.ttf", 0, "ru"},
        {6, FontRole::A, "NotoSansArabic-Bold.ttf", 0, "ar"},
        {6, FontRole::B, "NotoNaskhArabic-Regular.ttf", 0, "ar"},
        {kJP, FontRole::A, "NotoSansCJK-Bold.ttc", 0, "ja"},
        {kKR, FontRole::B, "NotoSansCJK-Regular.ttc", 1, "ko"},
        {9, FontRole::A, "NotoSansCJK-Bold.ttc", 2, "zh-Hans"},
        {kVN, FontRole::B, "NotoSans-Regular.ttf", 0, "vi"},
    };
    for (const Row& r : rows) {
        const FontDesc& d = FontLibrary::Get(
            (r.role == FontRole::A ? AllLanguages::listFontLangA : AllLanguages::listFontLangB)[r.lang]);
        // Adds the language's code to the failure messages of this pass, which would otherwise not
        // tell the rows apart.
        SCOPED_TRACE(AllLanguages::kLanguages[r.lang].code);
        ASSERT_FALSE(d.faces.empty());
        EXPECT_EQ(fs::path(d.faces[0].path).filename(), r.file);
        EXPECT_EQ(d.faces[0].index, r.face);
        EXPECT_EQ(d.language, r.tag);
        // The first face is the one checked above; at least one more must follow it for characters
        // it lacks.
        EXPECT_GE(d.faces.size(), 2u) << "no fallback face";
    }
}

}  // namespace
}  // namespace td
