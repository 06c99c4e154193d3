// Arabic reads right to left, and the screens read with it: each one is
// laid out as its mirror image (labels after their values, lists and
// tabs from the right, left-aligned texts aligned right, bars filling
// from the right), while the run's lanes, the play sign and the digits
// of numbers stay as they are. Played through the real program headless,
// in English and in Arabic, and read from the dump's "ui" and "texts"
// sections as the player sees them.
#include <gtest/gtest.h>

#include <string>

#include "ScriptSession.h"
#include "core/Modules.h"
#include "ui/AllLanguages.h"

namespace td {
namespace {

using script_session::json;
using script_session::Session;

constexpr float kWidth = 480;  // the headless screen

struct Box {
    float x0, y0, x1, y1;
    float mid() const { return (x0 + x1) / 2; }
};

Box BoxOf(const json& r) {
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
}

// The first shown text of that name (and text, when given).
const json* TextNamed(const json& state, const std::string& name, const std::string& text = "") {
    for (const json& t : state["texts"])
        if (t["name"] == name && (text.empty() || t["text"] == text)) return &t;
    return nullptr;
}

// The first element on screen whose text is `text`.
const json* ElementWithText(const json& state, const std::string& text) {
    for (const json& e : state["ui"])
        if (e["text"] == text) return &e;
    return nullptr;
}

struct Language {
    const char* code;
    bool rightToLeft;
};
const Language kLanguages[] = {{"EN", false}, {"SA", true}};

Session SessionIn(const Language& l, const std::string& name) {
    return Session(std::string(name) + "_" + l.code, [&l] {
        Modules::indexLanguage = AllLanguages::IndexOfCode(l.code);
        SaveSettingValue();
        Modules::autoCheckLang = 0;
        Modules::SaveCheckLanguage();
    });
}

// A row of the settings reads from its caption to its value: in English
// the caption stands left of the value with its text at its left edge,
// in Arabic right of it with its text at its right edge; the close button
// takes the card's other top corner.
TEST(RightToLeftScriptTest, TheSettingsRowsReadFromTheirCaptions) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.code);
        Session s = SessionIn(l, "settings");
        s.Then("wait 1\nkey back\n");
        const json state = s.Now(1);
        // The language row: its value is the language's code.
        const json* value = ElementWithText(state, l.code);
        ASSERT_NE(value, nullptr) << state["ui"].dump();
        const Box v = BoxOf((*value)["rect"]);
        const json* caption = nullptr;
        for (const json& t : state["texts"]) {
            const Box b = BoxOf(t["rect"]);
            if (t["name"] == "Caption" && (b.y0 + b.y1) / 2 > v.y0 && (b.y0 + b.y1) / 2 < v.y1) caption = &t;
        }
        ASSERT_NE(caption, nullptr) << state["texts"].dump();
        const Box c = BoxOf((*caption)["rect"]), words = BoxOf((*caption)["textRect"]);
        if (l.rightToLeft) {
            EXPECT_GT(c.x0, v.x1) << "the caption is right of its value";
            EXPECT_EQ((*caption)["align"], "right");
            EXPECT_NEAR(words.x1, c.x1, 1) << "its words keep to the caption's right edge";
            EXPECT_GT(words.x0, c.x0 + 4);
        } else {
            EXPECT_LT(c.x1, v.x0) << "the caption is left of its value";
            EXPECT_EQ((*caption)["align"], "left");
            EXPECT_NEAR(words.x0, c.x0, 1) << "its words keep to the caption's left edge";
            EXPECT_LT(words.x1, c.x1 - 4);
        }
        const json* close = Session::Find(state, "ButtonClose");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(BoxOf((*close)["rect"]).mid() < kWidth / 2, l.rightToLeft) << "the close button's corner";
    }
}

// The characters page: the tabs run from the reading side, and the
// runner's description (left-aligned in English) stands at the right
// with its lines aligned right in Arabic, the model on the other side.
TEST(RightToLeftScriptTest, TheCharactersPageReadsFromTheReadingSide) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.code);
        Session s = SessionIn(l, "hero");
        ASSERT_TRUE(s.Tap("ButtonHero", 1));
        const json state = s.Now(1);
        const json *first = Session::Find(state, "TabHero"), *second = Session::Find(state, "TabSkis");
        ASSERT_TRUE(first && second);
        EXPECT_EQ(BoxOf((*first)["rect"]).mid() > BoxOf((*second)["rect"]).mid(), l.rightToLeft)
            << "the first tab is on the reading side";
        const json* note = TextNamed(state, "TextNote");
        ASSERT_NE(note, nullptr) << state["texts"].dump();
        const Box r = BoxOf((*note)["rect"]), words = BoxOf((*note)["textRect"]);
        EXPECT_EQ(r.mid() > kWidth / 2, l.rightToLeft) << "the description's side";
        EXPECT_EQ((*note)["align"], l.rightToLeft ? "right" : "left");
        if (l.rightToLeft)
            EXPECT_NEAR(words.x1, r.x1, 1);
        else
            EXPECT_NEAR(words.x0, r.x0, 1);
        // The model turns where a drag over it turns it: the other side.
        const json* model = Session::Find(state, "PreviewTurn");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(BoxOf((*model)["rect"]).mid() < kWidth / 2, l.rightToLeft);
        // The strip's first entry (the runner in use) at the reading side.
        const json *own = Session::Find(state, "ItemHero_001"), *next = Session::Find(state, "ItemHero_002");
        ASSERT_TRUE(own && next);
        EXPECT_EQ(BoxOf((*own)["rect"]).mid() > BoxOf((*next)["rect"]).mid(), l.rightToLeft);
    }
}

// In a run the counters swap sides (the score at the left, the coins and
// the pause button at the right in Arabic) but the track does not: a
// swipe to the right is a move to the right lane in every language. The
// pause card puts its home button on the reading side, and the score's
// digits keep their order.
TEST(RightToLeftScriptTest, TheRunSwapsItsCountersButNotItsLanes) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.code);
        Session s = SessionIn(l, "run");
        s.Then("wait 1\ntap 240 400\nwait 4\nswipe right\nwait 1\n");
        json state = s.Now(0.5);
        ASSERT_EQ(state["statusGame"], static_cast<int>(StatusGame::play));
        EXPECT_EQ(state["hero"]["numberLaneNew"], 1) << "the right lane";
        EXPECT_GT(state["hero"]["position"][0].get<double>(), 0);
        const json* score = TextNamed(state, "TextScorePlay");
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(BoxOf((*score)["rect"]).mid() < kWidth / 2, l.rightToLeft) << "the score's side";
        const std::string digits = (*score)["text"];
        EXPECT_EQ(digits.size(), 7u);
        EXPECT_EQ(digits.substr(0, 3), "000") << digits;
        const json* pause = Session::Find(state, "ButtonPause");
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(BoxOf((*pause)["rect"]).mid() > kWidth / 2, l.rightToLeft) << "the pause button's side";

        s.Then("key back\n");
        state = s.Now(1);
        const json *home = Session::Find(state, "ButtonHome"), *share = Session::Find(state, "ButShareVideo"),
                   *resume = Session::Find(state, "ButtonResume");
        ASSERT_TRUE(home && share && resume) << state["ui"].dump();
        EXPECT_EQ(BoxOf((*home)["rect"]).mid() > BoxOf((*share)["rect"]).mid(), l.rightToLeft);
        EXPECT_NEAR(BoxOf((*resume)["rect"]).mid(), kWidth / 2, 1) << "resume stays in the middle";
    }
}

// The sensitivity slider runs from the reading side: a tap near its right
// end sets a high value in English and a low one in Arabic.
TEST(RightToLeftScriptTest, TheSliderFillsFromTheReadingSide) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.code);
        Session s = SessionIn(l, "slider");
        s.Then("wait 1\nkey back\n");
        const json state = s.Now(1);
        const json* slider = Session::Find(state, "SliderSensitivity");
        ASSERT_NE(slider, nullptr);
        const Box b = BoxOf((*slider)["rect"]);
        s.Then("wait 0.4\ntap " + std::to_string(b.x1 - 4) + " " + std::to_string((b.y0 + b.y1) / 2) + "\n");
        const json after = s.Now(0.5);
        const double value = after["valueSensitivity"];
        const double before = state["valueSensitivity"];
        if (l.rightToLeft)
            EXPECT_LT(value, before) << "the right end is the low end";
        else
            EXPECT_GT(value, before) << "the right end is the high end";
    }
}

}  // namespace
}  // namespace td
