// Colour tags in interface texts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RichText.h"

namespace td {
namespace {

// Checks ParseRichText, which turns a tagged string into plain text plus coloured byte ranges. A
// table gives the source, the plain text wanted and the spans wanted, and a loop parses each row
// and compares ranges and colours. Two smaller tests cover the lookup of a colour by byte and
// forty tags open at once. The spans in the table hold text, not offsets, so the offsets are
// worked out by searching the plain result.
struct Span {
    const char* text;  // the plain text the span covers
    uint32_t rgb;
    float alpha = 1;
};
struct Case {
    const char* what;
    const char* src;
    const char* plain;
    std::vector<Span> spans;
};

TEST(RichText, TagsColourTheirTextAndAnythingElseStaysAsWritten) {
    const Case cases[] = {
        {"named colour",
         "Share to unlock <color=green>Stela</color> for free.",
         "Share to unlock Stela for free.",
         {{"Stela", 0x008000}}},
        {"two tags and a line break",
         "Double tap to\nuse <color=lime>HOVERBOARD</color>",
         "Double tap to\nuse HOVERBOARD",
         {{"HOVERBOARD", 0x00ff00}}},
        {"nested",
         "<color=red>a<color=#00ff00>b</color>c</color>d",
         "abcd",
         {{"a", 0xff0000}, {"b", 0x00ff00}, {"c", 0xff0000}}},
        {"close with nothing open", "a</color>b", "a</color>b", {}},
        {"left open colours to the end",
         "<color=yellow>Rate and review",
         "Rate and review",
         {{"Rate and review", 0xffff00}}},
        {"literal brackets", "1 < 2 > 0 <3", "1 < 2 > 0 <3", {}},
        {"other tags are text", "<b>x</b>", "<b>x</b>", {}},
        {"unknown colour is text, and so its close", "<color=nosuch>x</color>", "<color=nosuch>x</color>", {}},
        {"hex with alpha", "<color=#ff000080>x</color>", "x", {{"x", 0xff0000, 128 / 255.0f}}},
        {"short hex", "<color=#f80>x</color>", "x", {{"x", 0xff8800}}},
        {"quoted, any case", "<COLOR=\"Orange\">KEYS</Color> ?", "KEYS ?", {{"KEYS", 0xffa500}}},
        {"empty tag pair adds no span", "a<color=red></color>b", "ab", {}},
        {"multi-byte text keeps byte offsets", "Ж<color=red>日本</color>", "Ж日本", {{"日本", 0xff0000}}},
    };
    // Reused for all the rows, so a parse has to replace what the previous one left: the row after
    // "nested" expects no spans where that one had three.
    RichText rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParseRichText(c.src, rt);
        EXPECT_EQ(rt.plain, c.plain);
        // Stops the test on a wrong count, as the loop below indexes rt.spans by the expected
        // number.
        ASSERT_EQ(rt.spans.size(), c.spans.size());
        size_t searchFrom = 0;
        for (size_t i = 0; i < c.spans.size(); ++i) {
            // Searching from the end of the previous span keeps the spans in order and apart: in
            // "abcd" they are found at 0, 1 and 2.
            size_t at = rt.plain.find(c.spans[i].text, searchFrom);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(rt.spans[i].start, at);
            // The end is exclusive and counted in bytes: the two-byte letter before 日本 makes that
            // span run from 2 to 8.
            EXPECT_EQ(rt.spans[i].end, at + std::string(c.spans[i].text).size());
            Color want = Color::Hex(c.spans[i].rgb, c.spans[i].alpha);
            EXPECT_NEAR(rt.spans[i].color.r, want.r, 1e-3f);
            EXPECT_NEAR(rt.spans[i].color.g, want.g, 1e-3f);
            EXPECT_NEAR(rt.spans[i].color.b, want.b, 1e-3f);
            EXPECT_NEAR(rt.spans[i].color.a, want.a, 1e-3f);
            searchFrom = rt.spans[i].end;
        }
    }
}

TEST(RichText, ColourLookupByByte) {
    RichText rt;
    // The plain text is "abcde" with red on bytes 2 and 3, so bytes 1 and 4 test both outer edges.
    ParseRichText("ab<color=red>cd</color>e", rt);
    EXPECT_EQ(rt.ColorAt(1), nullptr);
    ASSERT_NE(rt.ColorAt(2), nullptr);
    EXPECT_EQ(*rt.ColorAt(3), Color::Hex(0xff0000));
    EXPECT_EQ(rt.ColorAt(4), nullptr);
}

TEST(RichText, DeepNestingDoesNotOverrun) {
    std::string src, want;
    for (int i = 0; i < 40; ++i) src += "<color=red>";
    src += "x";
    for (int i = 0; i < 40; ++i) src += "</color>";
    src += "</color>y";
    RichText rt;
    ParseRichText(src, rt);
    EXPECT_EQ(rt.plain, "x</color>y") << "every open tag is closed once, the extra close is text";
}

}  // namespace
}  // namespace td
