// Text logic that needs no font: line breaking, bidi levels and order, the
// glyph atlas, and labels measured by the headless estimate.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/Bidi.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphemes.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/Utf8.h"

namespace td {
namespace {

// Tests the text logic on code points and on labels, without loading a font. U and Utf8 convert
// between the UTF-8 literals of the tables and the UTF-32 that the functions take, and Break runs
// the line breaker with made-up widths. Most tests are tables of cases: a loop runs the function
// on each row and SCOPED_TRACE names the row in a failure. The atlas test fills a small atlas with
// random rectangles and checks them all afterwards. The label tests build objects under a canvas
// and compare measurements with each other, not with fixed numbers.
std::u32string U(const char* s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

// Turns results back into bytes, so a failure prints readable text and compares with the literals.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

// Lines of a text where every code point is 10 wide (marks 0).
std::vector<std::string> Break(const char* text, float maxWidth) {
    std::u32string t = U(text);
    std::vector<float> adv(t.size());
    std::vector<uint8_t> starts;
    // The first code point of a cluster carries the whole width and the rest get 0, so a family
    // emoji of five code points measures 10, not 50. A newline takes no room either.
    GraphemeStarts(t.data(), t.size(), starts);
    for (size_t i = 0; i < t.size(); ++i) adv[i] = !starts[i] || t[i] == '\n' ? 0 : 10;
    std::vector<LineRange> lines;
    BreakLines(t.data(), adv.data(), t.size(), maxWidth, lines);
    std::vector<std::string> out;
    for (const LineRange& l : lines) {
        // Trailing break spaces are cut off here, so the tables list lines without them. The width
        // is then summed over what is left and must match l.width: "hello " has to report 50.
        std::u32string s = t.substr(l.start, l.end - l.start);
        while (!s.empty() && IsBreakSpace(s.back())) s.pop_back();
        out.push_back(Utf8(s));
        float w = 0;
        for (size_t i = l.start; i < l.start + s.size(); ++i) w += adv[i];
        EXPECT_FLOAT_EQ(l.width, w) << "width leaves out trailing spaces";
    }
    return out;
}

TEST(LineBreak, WordsCjkAndForcedBreaks) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Two rows traced. "aa bb" is 50 wide and fits in 55, while "aa bb cc" would need 80, so the
    // break falls after bb. In "日本語。です" three characters fit in 30, but the full stop would then
    // start the next line, so 語 moves down with it.
    const Case cases[] = {
        {"fits", "Tap to play", 200, {"Tap to play"}},
        {"no width: no wrapping", "Tap to play", 0, {"Tap to play"}},
        {"words", "hello world foo", 55, {"hello", "world", "foo"}},
        {"two words a line", "aa bb cc dd", 55, {"aa bb", "cc dd"}},
        {"forced break", "COMPETITOR\n(Need to reset)", 0, {"COMPETITOR", "(Need to reset)"}},
        {"empty line kept", "a\n\nb", 0, {"a", "", "b"}},
        {"long word cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"CJK per character", "日本語の文字列", 35, {"日本語", "の文字", "列"}},
        {"no line starts with a full stop", "日本語。です", 30, {"日本", "語。で", "す"}},
        {"mixed Latin and CJK", "OK日本", 30, {"OK日", "本"}},
        {"Korean words at spaces", "게임 시작", 35, {"게임", "시작"}},
        {"a mark stays with its letter",
         "ab\xCC\x81"
         "cd",
         20,
         {"ab\xCC\x81", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Break(c.text, c.width), c.lines);
    }
}

TEST(Bidi, LevelsAndVisualOrder) {
    struct Case {
        const char* what;
        const char* text;
        int para;
        // Even levels run left to right, odd ones right to left. A number inside Arabic gets level
        // 2: one step deeper, and left to right again.
        const char* levels;      // one digit per code point
        std::vector<int> order;  // visual order of logical indices
    };
    // Arabic letters: ا (alef) ب (beh) ت (teh).
    const Case cases[] = {
        {"plain Latin", "ab c", 0, "0000", {0, 1, 2, 3}},
        {"Arabic word", "ابت", 1, "111", {2, 1, 0}},
        {"number inside Arabic keeps its order", "اب 12 ت", 1, "1112211", {6, 5, 3, 4, 2, 1, 0}},
        {"Latin inside Arabic", "ا ok ب", 1, "112211", {5, 4, 2, 3, 1, 0}},
        {"Arabic inside Latin", "go اب now", 0, "000110000", {0, 1, 2, 4, 3, 5, 6, 7, 8}},
        {"trailing space at paragraph level", "اب ", 1, "111", {2, 1, 0}},
        // After Arabic letters a number is an Arabic number, so a percent
        // sign does not join it.
        {"percent after an Arabic number", "اب 5%", 1, "11121", {4, 3, 2, 1, 0}},
    };
    // Order is built from the deepest level outwards. For "1112211" the two digits are reversed
    // first, then the whole line, which puts the digits back in reading order: 6, 5, 3, 4, 2, 1,
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u32string t = U(c.text);
        std::vector<uint8_t> lv;
        // With -1 the first strong letter decides the paragraph direction, and the return value is
        // that direction: 0 for left to right, 1 for right to left.
        EXPECT_EQ(ResolveBidiLevels(t.data(), t.size(), -1, lv), c.para);
        std::string got;
        // One character per level, which reads correctly for levels 0 to 9; these texts stay far
        // below that.
        for (uint8_t l : lv) got += static_cast<char>('0' + l);
        EXPECT_EQ(got, c.levels);
        std::vector<uint32_t> order;
        ReorderByLevels(lv.data(), lv.size(), order);
        EXPECT_EQ(std::vector<int>(order.begin(), order.end()), c.order);
    }
}

// Our own cases for the bidi and line-break wrappers, on the texts players
// write into names and the game writes into its tables.
TEST(Bidi, PlayersTextsMixingDirections) {
    struct Case {
        const char* what;
        const char* text;
        int para;
        const char* levels;  // '.': a control character, whatever level it gets
    };
    // Hebrew: ש (shin) ל (lamed) ו (vav) ם (final mem). Arabic: ا ب ت as above,
    // ٣ ٤ Arabic-Indic digits.
    const Case cases[] = {
        {"Hebrew name with digits", "שלום 42", 1, "1111122"},
        {"Hebrew name after Latin", "Dan שלום 42", 0, "00001111122"},
        {"Arabic sentence with a Latin word and a number (one left-to-right run)", "ابت GO 2024 ب", 1, "1111222222211"},
        {"Arabic-Indic digits are Arabic numbers", "اب ٣٤", 1, "11122"},
        {"brackets in right-to-left text pair up", "اب (ok) ت", 1, "111122111"},
        {"brackets around a number in Hebrew", "של (12)", 1, "1111221"},
        {"emoji in Arabic takes the sentence's direction", "اب \xF0\x9F\x98\x80 ت", 1, "111111"},
        {"an isolate keeps a Latin name whole inside Arabic", "ا \xE2\x81\xA6ok!\xE2\x81\xA9 ب", 1, "111222111"},
        {"a right-to-left override turns Latin letters",
         "\xE2\x80\xAE"
         "ab\xE2\x80\xAC",
         0, ".11."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u32string t = U(c.text);
        std::vector<uint8_t> lv;
        EXPECT_EQ(ResolveBidiLevels(t.data(), t.size(), -1, lv), c.para);
        std::string got;
        // A '.' in the table masks the level at that place. It is used for the override and its
        // closing mark; the isolate marks are compared, and take the level of the Arabic around
        // them.
        for (size_t i = 0; i < lv.size(); ++i) got += c.levels[i] == '.' ? '.' : static_cast<char>('0' + lv[i]);
        EXPECT_EQ(got, c.levels);
    }
    // A forced paragraph direction wins over the first strong letter.
    std::u32string t = U("ab");
    std::vector<uint8_t> lv;
    // In a right-to-left paragraph the Latin letters go up to the next even level, 2, so they
    // still read left to right.
    EXPECT_EQ(ResolveBidiLevels(t.data(), t.size(), 1, lv), 1);
    EXPECT_EQ(lv, (std::vector<uint8_t>{2, 2}));
}

TEST(LineBreak, NamesAreNeverSplitInsideAClusterOrAfterOpeningPunctuation) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // 10 per cluster: a family emoji (man ZWJ woman ZWJ girl) is one cluster
    // of five code points, a flag two, a skin-toned hand two.
    const Case cases[] = {
        {"family emoji stays whole",
         "ab\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
         "cd",
         30,
         {"ab\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "cd"}},
        {"flags break between, never inside",
         "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         20,
         {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}},
        {"skin tone stays on its hand",
         "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBF",
         10,
         {"\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD", "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBF"}},
        {"Devanagari vowel sign stays with its consonant",
         "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         20,
         {"\xE0\xA4\xA8\xE0\xA4\xAE", "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87"}},
        {"no break after an opening bracket", "go (run) now", 50, {"go", "(run)", "now"}},
        {"a number keeps its percent sign", "win 100%", 50, {"win", "100%"}},
        {"Hebrew words at spaces", "שלום עולם", 45, {"שלום", "עולם"}},
        {"Arabic sentence at spaces, the number whole", "ابت 2024 ب", 60, {"ابت", "2024 ب"}},
        {"one cluster wider than the line is not cut",
         "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
         5,
         {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"}},
    };
    // Exact fits count as fitting: "(run)" is 50 wide at a limit of 50. In the Arabic sentence the
    // first word and the number would need 80 of 60, so the number moves down whole, and "2024 ب"
    // fills its line with exactly 60. A cluster of 10 on a line of 5 still goes out in one piece,
    // as a line has to take at least one cluster.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Break(c.text, c.width), c.lines);
    }
}

// Clusters of our own cases, then every case of the Unicode conformance
// file for them where Debian's unicode-data is installed.
TEST(Graphemes, ClustersAsAReaderCountsThem) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> clusters;
    };
    const Case cases[] = {
        {"plain letters", "ab", {"a", "b"}},
        {"a letter and its accents", "e\xCC\x81\xCC\xA3x", {"e\xCC\x81\xCC\xA3", "x"}},
        {"CR LF is one", "a\r\nb", {"a", "\r\n", "b"}},
        {"family of three",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "!"}},
        {"three flag letters: a flag and a lone letter",
         "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAB",
         {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "\xF0\x9F\x87\xAB"}},
        {"Hangul jamo make a syllable",
         "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xEA\xB0\x80",
         {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x80"}},
        {"Thai vowel above stays",
         "\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB8\x81",
         {"\xE0\xB8\x81\xE0\xB8\xB5", "\xE0\xB8\x81"}},
        {"a joiner after a letter joins nothing more",
         "a\xE2\x80\x8D\xF0\x9F\x98\x80",
         {"a\xE2\x80\x8D", "\xF0\x9F\x98\x80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u32string t = U(c.text);
        std::vector<std::string> got;
        // Walks the text by cluster: NextGraphemeEnd returns the exclusive end of the cluster at
        // i, and that end is the next start.
        for (size_t i = 0; i < t.size();) {
            size_t e = NextGraphemeEnd(t.data(), t.size(), i);
            // Stops the test if the end does not move forward; without it the loop would never
            // finish.
            ASSERT_GT(e, i);
            got.push_back(Utf8(t.substr(i, e - i)));
            i = e;
        }
        EXPECT_EQ(got, c.clusters);
    }
}

TEST(Graphemes, UnicodeConformanceFile) {
    FILE* f = std::fopen("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt", "r");
    // The file belongs to the system, not to the tests, so a machine without it skips this test
    // instead of failing.
    if (!f) GTEST_SKIP() << "unicode-data is not installed";
    char line[4096];
    int cases = 0, wrong = 0;
    while (std::fgets(line, sizeof line, f)) {
        std::string l(line);
        // Drops the comment after '#'. Without a '#', find returns npos and the line stays whole;
        // lines that are blank after this hold no case.
        l = l.substr(0, l.find('#'));
        if (l.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // "÷ 0020 × 0308 ÷": a boundary mark before, between and after.
        std::u32string text;
        // One entry per mark in the line: 1 where a cluster starts or the text ends, 0 where the
        // two neighbours stay together.
        std::vector<uint8_t> want;
        size_t i = 0;
        while (i < l.size()) {
            // Both marks take two bytes in UTF-8, so two bytes are compared and skipped.
            if (l.compare(i, 2, "\xC3\xB7") == 0) {
                want.push_back(1);
                i += 2;
            } else if (l.compare(i, 2, "\xC3\x97") == 0) {
                want.push_back(0);
                i += 2;
            } else if (std::isxdigit(static_cast<unsigned char>(l[i]))) {
                size_t used = 0;
                // stoul stops at the first character that is not a hex digit and reports how many
                // it read: for "0020 " that is 4, which leaves i on the space.
                text.push_back(static_cast<char32_t>(std::stoul(l.substr(i), &used, 16)));
                i += used;
            } else {
                ++i;
            }
        }
        // Marks stand before, between and after the code points, so there is one more of them than
        // code points. This keeps want[k] below in range and catches a line that was read wrongly.
        ASSERT_EQ(want.size(), text.size() + 1) << l;
        std::vector<uint8_t> starts;
        GraphemeStarts(text.data(), text.size(), starts);
        bool ok = true;
        // want[k] is the mark in front of code point k. The final mark has no entry in starts and
        // is left out. The comparison needs starts to hold exactly 0 or 1.
        for (size_t k = 0; k < text.size(); ++k) ok &= starts[k] == want[k];
        // NextGraphemeEnd walks the same clusters.
        for (size_t k = 0; k < text.size();) {
            size_t e = NextGraphemeEnd(text.data(), text.size(), k);
            // Each end must be the end of the text or a marked start, and no start may lie inside
            // the cluster. Together these make both functions agree on every boundary.
            ok &= e == text.size() || starts[e];
            for (size_t m = k + 1; m < e; ++m) ok &= !starts[m];
            k = e;
        }
        ++cases;
        if (!ok) {
            ++wrong;
            ADD_FAILURE() << "wrong clusters for " << l;
        }
    }
    std::fclose(f);
    // Without a lower bound, an empty file or one whose lines were all skipped would pass with no
    // case tested.
    EXPECT_GT(cases, 500);
    EXPECT_EQ(wrong, 0);
}

// Both limits hold at once, and whichever is reached first cuts. The waving hand with its skin
// tone takes eight bytes after "ab", ten in all, so a limit of 5 removes the whole cluster and not
// just the tone.
TEST(Graphemes, TruncateCutsBetweenClustersByCountAndBytes) {
    struct Case {
        const char* what;
        const char* text;
        size_t clusters, bytes;
        const char* want;
    };
    const Case cases[] = {
        {"short text untouched", "Ann", 32, 128, "Ann"},
        {"count of clusters, not code points",
         "e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81",
         2, 128,
         "e\xCC\x81"
         "e\xCC\x81"},
        {"a family is one", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7x", 1, 128,
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
        {"bytes run out: the whole last cluster goes", "ab\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD", 32, 5, "ab"},
        {"bad bytes become replacement characters",
         "a\xFF"
         "b",
         32, 128,
         "a\xEF\xBF\xBD"
         "b"},
        {"nothing asked, nothing given", "abc", 0, 128, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TruncateGraphemes(c.text, c.clusters, c.bytes), c.want);
    }
}

TEST(GlyphAtlas, PacksWithoutOverlapGrowsThenPages) {
    // Small enough to overflow: 120 rectangles with sides averaging 15.5 cover about 28,800
    // texels, while a page of 128 by 128 holds 16,384.
    GlyphAtlas atlas(128, 32, 128, 1);
    // A fixed seed gives the same sizes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(1, 30);
    struct Placed {
        GlyphAtlas::Entry e;
        uint8_t value;
    };
    std::vector<Placed> placed;
    unsigned lastVersion = atlas.version();
    for (int i = 0; i < 120; ++i) {
        int w = size(rng), h = size(rng);
        // Each bitmap is filled with a value of its own, 1 to 120 for these 120 rounds and never
        // 0. A texel overwritten by a neighbour, or lost when a page grows, therefore shows up as
        // a wrong number.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h, static_cast<uint8_t>(1 + i % 250));
        GlyphAtlas::Entry e;
        ASSERT_TRUE(atlas.Add(w, h, px.data(), w, e));
        // The version has to rise with every successful addition, not just when a page grows or a
        // new one is opened.
        EXPECT_GT(atlas.version(), lastVersion);
        lastVersion = atlas.version();
        EXPECT_EQ(e.w, w);
        EXPECT_EQ(e.h, h);
        placed.push_back({e, px[0]});
    }
    EXPECT_GT(atlas.pageCount(), 1) << "the first page filled up";
    EXPECT_EQ(atlas.Page(0).height, 128) << "it grew to its limit first";
    // Runs after all the additions, so the early entries have been through every growth of their
    // page.
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& a = placed[i].e;
        const UITexture& t = atlas.Page(a.page);
        // These two assert, because the pixel reads below would leave the page if the entry did.
        ASSERT_LE(a.x + a.w, t.width);
        ASSERT_LE(a.y + a.h, t.height);
        // Contents survived later additions and growth.
        EXPECT_EQ(t.pixels[static_cast<size_t>(a.y) * t.width + a.x], placed[i].value) << i;
        // The opposite corner. With the first texel it shows that the rows were copied with the
        // right stride and to the full size.
        EXPECT_EQ(t.pixels[static_cast<size_t>(a.y + a.h - 1) * t.width + a.x + a.w - 1], placed[i].value) << i;
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const auto& b = placed[j].e;
            // Entries on different pages may share coordinates, so pairs are compared within one
            // page.
            if (a.page != b.page) continue;
            // Padding included: one clear texel between neighbours.
            bool apart = a.x + a.w + 1 <= b.x || b.x + b.w + 1 <= a.x || a.y + a.h + 1 <= b.y || b.y + b.h + 1 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    GlyphAtlas::Entry e;
    // 200 texels cannot fit a page 128 wide, however many pages there are, so Add has to return
    // false instead of cropping.
    std::vector<uint8_t> big(200 * 10, 1);
    EXPECT_FALSE(atlas.Add(200, 10, big.data(), 200, e)) << "wider than a page";
}

// Adds a way to make labels to the interface fixture, under its canvas, so that they take part in
// the canvas scale.
class LabelMeasure : public test::UIFixture {
protected:
    // Gives the object a rect of the wanted size, centred in its parent, and a label that fills
    // it. The tests then change fields of the label directly, with no call to announce it, so the
    // measuring methods must notice a change by themselves.
    Label* MakeLabel(const std::string& text, Vec2 size) {
        GameObject* o = engine->world().CreateObject("label", &canvasObj->transform());
        o->AddComponent<UIRect>()->SetPoint({0.5f, 0.5f}, size);
        Label* l = o->AddComponent<Label>();
        l->text = text;
        return l;
    }
};

TEST_F(LabelMeasure, WidthGrowsWithTextAndTagsAreNotMeasured) {
    Label* l = MakeLabel("", {300, 50});
    float last = l->preferredWidth();
    EXPECT_FLOAT_EQ(last, 0);
    // Each text extends the one before, so the width must rise at every step, also for the space
    // and the digits.
    for (const char* t : {"K", "KE", "KEY", "KEYS", "KEYS 12"}) {
        l->text = t;
        float w = l->preferredWidth();
        EXPECT_GT(w, last) << t;
        last = w;
    }
    // last still holds the width of the plain "KEYS 12", so equality shows that the tags add
    // nothing. With rich text off the same string is measured with its tags as letters and must
    // come out wider.
    l->text = "<color=orange>KEYS 12</color>";
    EXPECT_FLOAT_EQ(l->preferredWidth(), last);
    l->richText = false;
    EXPECT_GT(l->preferredWidth(), last);
}

TEST_F(LabelMeasure, WrapsToItsWidthAndShrinksToFit) {
    Label* l = MakeLabel("While running, you will see different items on your way.", {200, 300});
    int wide = l->lineCount();
    // Half the width with the same text must give more lines. The new size is set on the rect
    // itself, so the label has to follow its rect too.
    l->gameObject()->GetComponent<UIRect>()->sizeDelta = {100, 300};
    EXPECT_GT(l->lineCount(), wide);
    l->wrap = false;
    EXPECT_EQ(l->lineCount(), 1);

    l->wrap = true;
    // At size 40 this text cannot stand in a rect 40 high, so best fit has to go down from
    // fontSize, but not below minFontSize.
    l->gameObject()->GetComponent<UIRect>()->sizeDelta = {200, 40};
    l->fontSize = 40;
    l->bestFit = true;
    l->minFontSize = 8;
    float shown = l->shownFontSize();
    EXPECT_LT(shown, 40);
    EXPECT_GE(shown, 8);
    // layout() is in pixels and the rect in canvas units, hence the scale factor; the half pixel
    // allows for rounding.
    EXPECT_LE(l->layout().height, 40 * l->gameObject()->GetComponentInParent<Canvas>()->scaleFactor() + 0.5f);
    // One size up would not have fitted.
    Label* probe = MakeLabel(l->text, {200, 40});
    // The same text in the same rect, one size larger. It must be too tall, which shows that best
    // fit stopped at the largest size that fits and did not shrink further than needed.
    probe->fontSize = shown + 1;
    EXPECT_GT(probe->preferredHeight(), 40);
}

// A name too long for its row: shrunk to the smallest size allowed, then
// cut between characters with "…", never wider than the row; a name that
// fits is shown whole, and a letter with its mark is never split.
TEST_F(LabelMeasure, ALongOneLineTextShrinksThenEndsWithAnEllipsis) {
    // cut tells whether the text is too long for the row even at the smallest size.
    struct Case {
        const char* text;
        bool cut;
    };
    // Three bytes in UTF-8, which is why the checks below take its size() and do not drop a single
    // char.
    const std::string ellipsis = "\xE2\x80\xA6";
    for (const Case& c :
         {Case{"Mia", false}, Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", true},
          Case{"Ze\xCC\x81ZE\xCC\x81ZE\xCC\x81ZE\xCC\x81ZE\xCC\x81ZE\xCC\x81ZE\xCC\x81ZE\xCC\x81", true}}) {
        Label* l = MakeLabel(c.text, {120, 40});
        // Shrinking and cutting are set up together: one line, from size 24 down to 18, and the
        // ellipsis only for what still does not fit at 18.
        l->wrap = false;
        l->fontSize = 24;
        l->bestFit = true;
        l->minFontSize = 18;
        l->ellipsis = true;
        const float ppu = l->gameObject()->GetComponentInParent<Canvas>()->scaleFactor();
        const std::string shown = l->shownText();
        EXPECT_LE(l->layout().width, 120 * ppu + 0.5f) << c.text;
        if (!c.cut) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        EXPECT_EQ(l->shownFontSize(), 18) << "shrunk as far as it may before cutting";
        ASSERT_GT(shown.size(), ellipsis.size()) << c.text;
        EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
        const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
        // rfind with position 0 can match nowhere but at the start, so this is a prefix test.
        EXPECT_EQ(std::string(c.text).rfind(kept, 0), 0u) << "the start of the text is kept: " << shown;
        // Counts the clusters kept and cuts the original at the same count; both must agree byte
        // for byte. If the accent were lost after "Ze", the count would be 2, but the original cut
        // at 2 still has the accent, and the comparison fails.
        const size_t clusters = CountGraphemes(kept);
        EXPECT_EQ(TruncateGraphemes(c.text, clusters, 1000), kept) << "a letter is split from its accent: " << shown;
        // One more character would not have fitted.
        Label* probe = MakeLabel(TruncateGraphemes(c.text, clusters + 1, 1000) + ellipsis, {120, 40});
        // Wrapping off and the size fixed at 18 make this the width of one line under the same
        // conditions as the cut label. With one more cluster it must pass the row's 120 units,
        // give or take half a unit.
        probe->wrap = false;
        probe->fontSize = 18;
        EXPECT_GT(probe->preferredWidth(), 120 - 0.5f) << shown;
    }
}

TEST_F(LabelMeasure, LayoutFollowsTheScreenScale) {
    Label* l = MakeLabel("Tap to play", {400, 60});
    // Taken before the screen changes, as the base for the comparison below.
    float w1 = l->layout().width;
    engine->input().SetScreenSize(960, 1600);
    // Lays the interface out again for the new screen size, so the label is measured with the new
    // canvas scale.
    ui->UpdateLayout();
    EXPECT_NEAR(l->layout().width, 2 * w1, 2.0f) << "laid out in pixels at twice the size";
    // The preferred width does not grow with the screen, so it needs the factor 2 to match the
    // layout in pixels. The tolerance of two pixels leaves room for rounding.
    EXPECT_NEAR(l->preferredWidth() * 2, l->layout().width, 2.0f) << "measured in canvas units";
}

}  // namespace
}  // namespace td
