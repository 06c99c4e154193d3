// Checks of the shipped language tables (assets/lang) as data: the same keys
// in the same order in every language, and every translation keeping what
// the screens rely on in the English text: colour tags, line breaks, the
// embedded values, the "?" a screen fills in. Plus the fonts they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "FontFileReader.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "ui/AllLanguages.h"

namespace td {
namespace {

using Json = nlohmann::ordered_json;

// Reads the shipped JSON tables straight from disk and compares every language with English, then
// checks the same data once loaded through AllLanguages, and last the fonts it names. The
// LanguageTables fixture parses each file and flattens it to key and text pairs; the helpers
// reduce a text to its tags, its markers or its rough width, so that translations can be compared
// without comparing words. The font tests use FontFileReader on the installed files and are
// skipped where the Noto fonts are absent, apart from the one that only checks the lists.
Json ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value instead of throwing. A file
    // that cannot be opened leaves the text empty and ends the same way, so the is_object() checks
    // in both fixtures catch either case.
    return Json::parse(s.str(), nullptr, false);
}

std::string LangPath(int lang) {
    return AllLanguages::DefaultDir() + "/" + AllLanguages::kLanguages[lang].file + ".json";
}

// Every text of a file as (key or key[entry], text), in file order.
std::vector<std::pair<std::string, std::string>> Flatten(const Json& texts) {
    // Array entries get their index in the key, so the fifth hero text becomes "heroInfoHero[4]".
    // A value that is not a string is kept as an empty text rather than dropped, so the blank-text
    // test reports it under its key.
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (it->is_string()) {
            out.emplace_back(it.key(), it->get<std::string>());
        } else if (it->is_array()) {
            for (size_t e = 0; e < it->size(); ++e)
                out.emplace_back(it.key() + "[" + std::to_string(e) + "]",
                                 (*it)[e].is_string() ? (*it)[e].get<std::string>() : std::string());
        } else {
            out.emplace_back(it.key(), std::string());
        }
    }
    return out;
}

// Strict UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing past U+10FFFF.
bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte fixes the length. A continuation byte in this place, or a byte from 0xF8
        // up, gives 0 and is refused.
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        // Keeps only the payload bits of the lead byte; each continuation byte then adds six more.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point allowed for each length, which is what rejects overlong forms:
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach.
        static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// The tags are a multiset, so a colour used twice in English has to be used twice in a
// translation, in whatever order.
struct TagScan {
    std::multiset<std::string> tags;
    std::string problem;  // empty when the tags are well formed and balanced
};

// Every "<...>" must be a colour tag the interface understands, and they
// must nest properly.
TagScan ScanTags(const std::string& s) {
    TagScan scan;
    int depth = 0;
    // The search goes on from just after the '<', not after the '>', so a second '<' inside a tag
    // is examined too. Scanning stops at the first problem, and tags then holds only what was seen
    // up to there.
    for (size_t i = s.find('<'); i != std::string::npos; i = s.find('<', i + 1)) {
        size_t close = s.find('>', i);
        if (close == std::string::npos) {
            scan.problem = "unclosed '<'";
            return scan;
        }
        std::string tag = s.substr(i, close - i + 1);
        scan.tags.insert(tag);
        if (tag == "</color>") {
            // Depth must not fall below zero on the way, so a closing tag placed before its
            // opening one fails even though the two balance in number.
            if (--depth < 0) {
                scan.problem = "</color> with nothing open";
                return scan;
            }
        } else if (tag.rfind("<color=", 0) == 0) {
            Color c;
            // Cuts out the value between "<color=" and ">": for "<color=lime>", 12 characters
            // long, it takes 4 from position 7.
            if (!ParseColorValue(tag.substr(7, tag.size() - 8), c)) {
                scan.problem = "unknown colour in " + tag;
                return scan;
            }
            ++depth;
        } else {
            scan.problem = "not a colour tag: " + tag;
            return scan;
        }
    }
    if (depth != 0) scan.problem = "a colour tag is left open";
    return scan;
}

// Collects names in braces made of ASCII letters only. Repeats are kept, so a value embedded twice
// must be embedded twice everywhere.
std::multiset<std::string> Markers(const std::string& s) {
    std::multiset<std::string> out;
    static const std::regex marker(R"(\{[A-Za-z]+\})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), marker); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Rough width on screen: tags and markers count as what they show, wide
// (CJK) characters as two, combining marks as none.
int ShownWidth(const std::string& s) {
    static const std::regex tag("<[^>]*>"), marker(R"(\{[A-Za-z]+\})");
    // Tags vanish, and each marker counts as three characters whatever the length of its name, so
    // "{coinBonusInvite}" weighs the same as "{gameName}".
    std::string plain = std::regex_replace(std::regex_replace(s, tag, ""), marker, "000");
    std::u32string cps;
    DecodeUtf8(plain, cps);
    int w = 0;
    for (char32_t c : cps) {
        // Covers Latin combining accents and the Arabic vowel signs, which sit on the letter
        // before them and take no room of their own.
        bool mark = (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670;
        bool wide = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
                    (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60);
        // Three Japanese characters therefore count as 6, the same as six Latin letters.
        w += mark ? 0 : wide ? 2 : 1;
    }
    return w;
}

// Holds every table twice: as parsed JSON for checks of structure, and flattened for checks of
// text. Language 0 is the reference, and its texts are also mapped by key so that other languages
// can look them up.
class LanguageTables : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < AllLanguages::kCount; ++i) {
            docs[i] = ReadFile(LangPath(i));
            // A fatal failure in SetUp keeps the test body from running, so the tests may rely on
            // docs[i]["texts"] being an object.
            ASSERT_TRUE(docs[i].is_object()) << LangPath(i) << " is missing or not valid JSON";
            ASSERT_TRUE(docs[i].contains("texts") && docs[i]["texts"].is_object()) << LangPath(i);
            flat[i] = Flatten(docs[i]["texts"]);
        }
        for (auto& [key, text] : flat[0]) english[key] = text;
    }
    Json docs[AllLanguages::kCount];
    std::vector<std::pair<std::string, std::string>> flat[AllLanguages::kCount];
    std::map<std::string, std::string> english;
};

TEST(LanguageList, NamesAndCodesAreTheGamesOwn) {
    struct Row {
        const char* name;
        const char* code;
    };
    const Row rows[AllLanguages::kCount] = {
        {"English", "EN"}, {"Русский", "RU"},   {"Français", "FR"},   {"Deutsche", "DE"},
        {"Español", "ES"}, {"Português", "PT"}, {"عربى", "SA"},       {"日本語", "JP"},
        {"한국어", "KR"},  {"中文", "CN"},      {"Tiếng Việt", "VN"},
    };
    // The sizes are asserted first because the loop below indexes all three lists up to kCount.
    ASSERT_EQ(AllLanguages::listLanguage.size(), size_t(AllLanguages::kCount));
    ASSERT_EQ(AllLanguages::listLangShort.size(), size_t(AllLanguages::kCount));
    ASSERT_EQ(AllLanguages::listSupport.size(), size_t(AllLanguages::kCount));
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        EXPECT_EQ(AllLanguages::listLanguage[i], rows[i].name) << i;
        EXPECT_EQ(AllLanguages::listLangShort[i], rows[i].code) << i;
        EXPECT_TRUE(AllLanguages::listSupport[i]) << i;
    }
}

TEST(LanguageList, NestedKeysHoldTheirEntryCounts) {
    std::map<std::string, int> nested;
    for (const auto& k : AllLanguages::Keys())
        if (k.entries > 0) nested[k.name] = k.entries;
    const std::map<std::string, int> want = {
        {"heroInfoHero", 7}, {"heroInfoHoverboard", 10}, {"otherNameItemBonus", 5}, {"otherInfoItemBonus", 5}};
    EXPECT_EQ(nested, want);
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
    for (const LangTexts& entry : AllLanguages::otherInfoItemBonus)
        EXPECT_EQ(entry.size(), size_t(AllLanguages::kCount));
}

TEST_F(LanguageTables, EachFileNamesItsLanguage) {
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        // The empty default makes a missing field fail the comparison instead of throwing.
        EXPECT_EQ(docs[i].value("language", ""), AllLanguages::kLanguages[i].name) << LangPath(i);
        EXPECT_EQ(docs[i].value("code", ""), AllLanguages::kLanguages[i].code) << LangPath(i);
    }
}

TEST_F(LanguageTables, EveryFileHasExactlyTheKeysInTableOrder) {
    std::vector<std::string> want;
    for (const auto& k : AllLanguages::Keys()) want.emplace_back(k.name);
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        const Json& texts = docs[i]["texts"];
        std::vector<std::string> got;
        // The ordered JSON type keeps keys as they stand in the file, so this one vector
        // comparison catches a missing key, an extra one and a wrong order.
        for (auto it = texts.begin(); it != texts.end(); ++it) got.push_back(it.key());
        EXPECT_EQ(got, want) << LangPath(i);
        for (const auto& k : AllLanguages::Keys()) {
            // A missing key has already failed the comparison above, and indexing a const object
            // with an absent key is not allowed.
            if (!texts.contains(k.name)) continue;
            const Json& v = texts[k.name];
            if (k.entries == 0) {
                EXPECT_TRUE(v.is_string()) << LangPath(i) << " " << k.name;
            } else {
                // Fatal, because the entries below can only be checked on an array; it ends the
                // whole test, later languages included.
                ASSERT_TRUE(v.is_array()) << LangPath(i) << " " << k.name;
                EXPECT_EQ(v.size(), size_t(k.entries)) << LangPath(i) << " " << k.name;
                for (const Json& e : v) EXPECT_TRUE(e.is_string()) << LangPath(i) << " " << k.name;
            }
        }
    }
}

TEST_F(LanguageTables, TextsAreCleanUtf8WithNoBlankOrPaddedText) {
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        for (const auto& [key, text] : flat[i]) {
            SCOPED_TRACE(LangPath(i) + " " + key);
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(ValidUtf8(text));
            // Screens put blanks around some texts themselves.
            if (!text.empty()) {
                EXPECT_NE(text.front(), ' ');
                EXPECT_NE(text.back(), ' ');
                EXPECT_NE(text.back(), '\n');
            }
            // The unsigned type matters: where char is signed, the bytes of any non-ASCII letter
            // would be negative and look like control characters.
            for (unsigned char c : text) {
                if (c < 0x20) {
                    EXPECT_EQ(c, '\n') << "control character";
                }
            }
            EXPECT_EQ(text.find("  "), std::string::npos) << "double space";
        }
    }
}

TEST_F(LanguageTables, ColourTagsAreBalancedAndMatchEnglish) {
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        for (const auto& [key, text] : flat[i]) {
            SCOPED_TRACE(LangPath(i) + " " + key);
            TagScan scan = ScanTags(text);
            EXPECT_EQ(scan.problem, "");
            // A translation may move a coloured phrase but not lose, add or
            // recolour one.
            EXPECT_EQ(scan.tags, ScanTags(english[key]).tags);
        }
    }
}

TEST_F(LanguageTables, LineBreaksAndEmbeddedValuesMatchEnglish) {
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        for (const auto& [key, text] : flat[i]) {
            SCOPED_TRACE(LangPath(i) + " " + key);
            const std::string& en = english[key];
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(en.begin(), en.end(), '\n'));
            EXPECT_EQ(Markers(text), Markers(en));
            // Braces only ever open a marker.
            static const std::regex marker(R"(\{[A-Za-z]+\})");
            // Once the well-formed markers are gone, no brace may be left: "{gameName" without its
            // end, or "{name1}" with a digit, would remain and fail.
            std::string rest = std::regex_replace(text, marker, "");
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos);
        }
    }
}

TEST_F(LanguageTables, EnglishCarriesTheValuesTheGameEmbeds) {
    // Which texts embed which value is fixed by the game, not by the files.
    const std::pair<const char*, const char*> embeds[] = {
        {"menuNoteInvite", "{coinBonusInvite}"},
        {"menuInforDetail", "{gameName}"},
        {"menuInforEnd", "{gameName}"},
        {"notifiTitle", "{gameName}"},
    };
    std::multiset<std::string> all;
    for (const auto& [key, text] : flat[0])
        for (const std::string& m : Markers(text)) all.insert(key + m);
    std::multiset<std::string> want;
    for (const auto& [key, marker] : embeds) want.insert(std::string(key) + marker);
    EXPECT_EQ(all, want);
}

TEST_F(LanguageTables, PlaceholdersFilledByScreensAppearOnce) {
    // The win-streak title has its "?" replaced by the number of wins.
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        // A missing text reads as empty, counts no "?" and fails, so the key cannot quietly
        // disappear.
        const std::string text = docs[i]["texts"].value("playWinXTimes", "");
        EXPECT_EQ(std::count(text.begin(), text.end(), '?'), 1) << LangPath(i) << ": " << text;
    }
}

TEST_F(LanguageTables, ShortEnglishCaptionsStayShort) {
    // Buttons and captions are sized for English; a translation of a short
    // text may grow to about twice its width before it overflows them.
    for (int i = 1; i < AllLanguages::kCount; ++i) {
        for (const auto& [key, text] : flat[i]) {
            int en = ShownWidth(english[key]);
            // Longer texts are left out; the limit is meant for captions only.
            if (en > 16) continue;
            // The added 4 gives very short texts room. A 4-wide "PLAY" allows 12, which is six CJK
            // characters, and the longest text checked, 16 wide, allows 36.
            EXPECT_LE(ShownWidth(text), 2 * en + 4) << LangPath(i) << " " << key << ": " << text;
        }
    }
}

TEST_F(LanguageTables, EnglishKeepsTheGamesWording) {
    // The texts with tags, breaks and embedded values, byte for byte.
    const std::pair<const char*, const char*> rows[] = {
        {"menuNoteInvite",
         "Send out invitations to your friends <color=green>({coinBonusInvite} coins/ friend)</color>. The more "
         "friends you invite, the more coins you will get."},
        {"menuInforDetail", "{gameName} is a fun, addicting, endless running game."},
        {"menuInforEnd", "points, in {gameName}, what about you?"},
        {"menuNoteHoverboard", "Would you like watch a short video to get free one <color=yellow>HOVERBOARD</color> ?"},
        {"menuCompititor", "COMPETITOR\n(Need to reset)"},
        {"playUseHoverbike", "To use <color=lime>HOVERBIKE</color>\nTap the button with the icon"},
        {"playBeginMove", "Gorgeous moves!\n<color=lime>Let's GO!</color>"},
        {"playBonusContent",
         "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace SL</color> for the first "
         "time play."},
        {"heroInfoHero[4]", "Name: Runubis\nOrigin Egypt\nHeight: 173 cm\nWeight: 68 kg\nHobbies: Mystical Adventures"},
        {"heroInfoHoverboard[7]", "Gold Wings of Horus\nLength: 80 cm\nWidth: 28 cm\nWeight: 0.5 kg"},
        {"otherInfoItemBonus[2]", "Double-click to use when you are running."},
        {"notifiTitle", "{gameName}"},
    };
    // Keys with brackets name one entry of an array, counted from 0, in the form Flatten() builds.
    // A key absent from the file gives an empty text and fails.
    for (const auto& [key, text] : rows) EXPECT_EQ(english[key], text) << key;
}

TEST(LanguageTablesLoad, ShippedTablesLoadWithoutAGap) {
    std::vector<std::string> warnings;
    // The sink writes to a local vector by reference, so it must be removed before this function
    // returns. That is done right after the load, ahead of the checks.
    SetLogSink([&](LogLevel level, const char*, const std::string& text) {
        if (level >= LogLevel::Warn) warnings.push_back(text);
    });
    bool ok = AllLanguages::Load(AllLanguages::DefaultDir());
    ResetLogSink();
    EXPECT_TRUE(ok);
    // The message is built only when the check fails, and then there is at least one warning for
    // front() to return.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        // Each language must hold a real text here, not the name of the key.
        EXPECT_NE(AllLanguages::menuTapToPlay[i], "menuTapToPlay") << i;
        // This text is nothing but "{gameName}" in the English file, so it shows that loading puts
        // the value in place of the marker, with nothing left around it.
        EXPECT_EQ(AllLanguages::notifiTitle[i], AllLanguages::gameName) << i;
    }
}

// ---- fonts

bool NotoInstalled() { return !FontLibrary::FindFile("NotoSans-Regular.ttf").empty(); }

// Keeps fonts.json as parsed for the check of its order. The tables are loaded as well, since the
// tests read faces and texts through AllLanguages.
class LanguageFonts : public ::testing::Test {
protected:
    void SetUp() override {
        doc = ReadFile(AllLanguages::DefaultDir() + "/fonts.json");
        ASSERT_TRUE(doc.is_object() && doc.contains("fonts")) << "fonts.json missing or malformed";
        ASSERT_TRUE(AllLanguages::Load(AllLanguages::DefaultDir()));
    }
    Json doc;
};

TEST_F(LanguageFonts, EveryLanguageNamesBothFontsInLanguageOrder) {
    std::vector<std::string> codes;
    for (auto it = doc["fonts"].begin(); it != doc["fonts"].end(); ++it) codes.push_back(it.key());
    // The codes must come in the same order as the language list, not merely be the same set.
    EXPECT_EQ(codes, AllLanguages::listLangShort);
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        EXPECT_FALSE(AllLanguages::FontFaces(i, FontRole::A).empty()) << i;
        EXPECT_FALSE(AllLanguages::FontFaces(i, FontRole::B).empty()) << i;
    }
}

TEST_F(LanguageFonts, NamedFilesAreInstalledAndFacesAreTheRightLanguage) {
    if (!NotoInstalled()) GTEST_SKIP() << "Noto fonts not installed (fonts-noto-core, fonts-noto-cjk)";
    // The CJK collections hold one face per writing system; the wrong one
    // draws Japanese with Chinese glyph forms, or the other way round.
    const std::map<std::string, std::string> cjkFamily = {{"JP", "CJK JP"}, {"KR", "CJK KR"}, {"CN", "CJK SC"}};
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        const std::string code = AllLanguages::kLanguages[i].code;
        for (FontRole role : {FontRole::A, FontRole::B}) {
            const auto& faces = AllLanguages::FontFaces(i, role);
            for (size_t k = 0; k < faces.size(); ++k) {
                SCOPED_TRACE(code + (role == FontRole::A ? "/A " : "/B ") + faces[k].file);
                std::string path = FontLibrary::FindFile(faces[k].file);
                // Fatal, since the reader below needs a real path.
                ASSERT_FALSE(path.empty()) << "not installed";
                test::FontFileReader font(path);
                ASSERT_TRUE(font.ok());
                // Checked before the family name is read, so a wrong index is reported as such and
                // not as a font without a name.
                ASSERT_LT(faces[k].face, font.faceCount());
                std::string family = font.FamilyName(faces[k].face);
                // Only the first face is tied to the writing system; those after it are fallbacks
                // and may belong to another family.
                if (k == 0 && cjkFamily.count(code)) {
                    EXPECT_NE(family.find(cjkFamily.at(code)), std::string::npos) << family;
                }
            }
        }
    }
}

TEST_F(LanguageFonts, EveryCharacterOfALanguageHasAGlyphInItsFonts) {
    if (!NotoInstalled()) GTEST_SKIP() << "Noto fonts not installed (fonts-noto-core, fonts-noto-cjk)";
    std::map<std::string, std::unique_ptr<test::FontFileReader>> open;
    // Opens each font once and shares it between languages and roles, so a character map already
    // read is reused. An empty pointer in the map means the file has not been opened yet.
    auto reader = [&](const std::string& file) -> test::FontFileReader& {
        auto& r = open[file];
        if (!r) r = std::make_unique<test::FontFileReader>(FontLibrary::FindFile(file));
        return *r;
    };
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        std::set<char32_t> used;
        for (const auto& k : AllLanguages::Keys()) {
            // A plain text has an entry count of 0, so the maximum gives it one round, with entry
            // 0.
            for (int e = 0; e < std::max(1, k.entries); ++e) {
                RichText rich;
                ParseRichText(AllLanguages::Text(k.name, e, i), rich);
                std::u32string cps;
                // Works on the text after the tags are taken out, because the markup itself is
                // never drawn.
                DecodeUtf8(rich.plain, cps);
                for (char32_t c : cps)
                    if (c != '\n') used.insert(c);
            }
        }
        for (FontRole role : {FontRole::A, FontRole::B}) {
            for (char32_t c : used) {
                bool found = false;
                // One face with the glyph is enough, so fallbacks count here. The test after this
                // one is stricter and looks at the first face alone.
                for (const LanguageFontFace& f : AllLanguages::FontFaces(i, role))
                    if (reader(f.file).HasGlyph(f.face, c)) {
                        found = true;
                        break;
                    }
                EXPECT_TRUE(found) << AllLanguages::kLanguages[i].code << (role == FontRole::A ? "/A" : "/B")
                                   << " lacks U+" << std::hex << std::uppercase << static_cast<uint32_t>(c);
            }
        }
    }
}

TEST_F(LanguageFonts, PrimaryFaceDrawsTheLanguagesOwnScript) {
    if (!NotoInstalled()) GTEST_SKIP() << "Noto fonts not installed (fonts-noto-core, fonts-noto-cjk)";
    // A sample letter of each script: the first face, not a fallback, must
    // draw it, so the language's text is in one consistent typeface.
    const std::pair<const char*, char32_t> samples[] = {
        {"EN", U'a'}, {"RU", U'Ж'},  {"FR", U'é'},  {"DE", U'ß'},  {"ES", U'ñ'}, {"PT", U'ã'},
        {"SA", U'ع'}, {"JP", U'あ'}, {"KR", U'한'}, {"CN", U'们'}, {"VN", U'ệ'},
    };
    for (const auto& [code, c] : samples) {
        int i = AllLanguages::IndexOfCode(code);
        // The index is used to pick the faces, so an unknown code has to stop the test here.
        ASSERT_GE(i, 0) << code;
        for (FontRole role : {FontRole::A, FontRole::B}) {
            // Using at() makes an empty face list throw and fail the test instead of reading past
            // its end.
            const LanguageFontFace& first = AllLanguages::FontFaces(i, role).at(0);
            test::FontFileReader font(FontLibrary::FindFile(first.file));
            EXPECT_TRUE(font.HasGlyph(first.face, c)) << code << " " << first.file;
        }
    }
}

}  // namespace
}  // namespace td
