// The growing label: its backing is widthStart plus widthPerUnit per 16-bit
// unit of the text, and the text keeps the margin it started with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "ui/AutoScaleUILabel.h"

namespace td {
namespace {

// Checks that a label resizes itself and its backing to its text as frames pass. Each test builds
// a GrowingLabel, which owns a whole Engine and puts a backing and a text side by side under one
// canvas, then changes public fields and calls Frame() so the component can react. Rects, text and
// background are in place before the first Frame(), because the margin is measured once, at that
// start. The raw pointers are borrowed from the engine's world, so nothing here deletes them.
struct GrowingLabel {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    UIRect* back = nullptr;
    UIRect* textRect = nullptr;
    Label* label = nullptr;
    AutoScaleUILabel* grow = nullptr;

    // A 150 x 50 backing and a 110 x 40 text over it: 40 units of margin.
    explicit GrowingLabel(const std::string& text) {
        World& w = engine->world();
        GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* b = w.CreateObject("Back", &canvas->transform());
        back = b->AddComponent<UIRect>();
        back->SetPoint({0.5f, 0.5f}, {150, 50});
        GameObject* t = w.CreateObject("Text", &canvas->transform());
        textRect = t->AddComponent<UIRect>();
        textRect->SetPoint({0.5f, 0.5f}, {110, 40});
        label = t->AddComponent<Label>();
        label->text = text;
        grow = t->AddComponent<AutoScaleUILabel>();
        grow->background = back;
    }
    void Frame() { engine->Frame(1.0 / 60); }
};

TEST(AutoScaleUILabel, BackingGrowsByTheTextsLengthInSixteenBitUnits) {
    // The malformed case joins two literals because a hex escape takes every hex digit after it,
    // so "\xffB" would be read as one escape. Its stray byte counts as one unit: A, the bad byte
    // and B make 3.
    const struct {
        const char* name;
        std::string text;
        int units;
    } cases[] = {
        {"empty", "", 0},
        {"latin", "PLAY", 4},
        {"accented", "Español", 7},           // 8 bytes, 7 units
        {"japanese", "日本語", 3},            // 9 bytes, 3 units
        {"arabic", "عربى", 4},                // 8 bytes, 4 units
        {"beyond the basic plane", "a😀", 3},  // the emoji takes two units
        {"malformed byte", std::string("A\xff") + "B", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16Length(c.text), c.units) << c.name;
        GrowingLabel g(c.text);
        g.Frame();
        // With the default start and step, "PLAY" gives 100 + 7 * 4 = 128, which leaves the text
        // 128 - 40 = 88 wide.
        EXPECT_FLOAT_EQ(g.back->width(), 100 + 7.0f * c.units) << c.name;
        EXPECT_FLOAT_EQ(g.back->height(), 50) << c.name << ": the height stays";
        EXPECT_FLOAT_EQ(g.textRect->width(), g.back->width() - 40) << c.name << ": the start margin is kept";
        EXPECT_FLOAT_EQ(g.textRect->height(), 50) << c.name << ": the text takes the backing's height";
    }
}

TEST(AutoScaleUILabel, FollowsTextChangesWithItsOwnStartAndStep) {
    GrowingLabel g("OK");
    // Set before the first frame, so "OK" already measures 60 + 12 * 2 = 84.
    g.grow->widthStart = 60;
    g.grow->widthPerUnit = 12;
    g.Frame();
    EXPECT_FLOAT_EQ(g.back->width(), 84);
    EXPECT_FLOAT_EQ(g.grow->deltaWidth, 40) << "measured once, at start";
    g.label->SetText("LANGUAGE");
    g.Frame();
    // Eight units give 60 + 12 * 8 = 156, and the text stays 40 narrower.
    EXPECT_FLOAT_EQ(g.back->width(), 156);
    EXPECT_FLOAT_EQ(g.textRect->width(), 116);
    g.label->SetText("");
    g.Frame();
    EXPECT_FLOAT_EQ(g.back->width(), 60);
    EXPECT_FLOAT_EQ(g.textRect->width(), 20);
}

TEST(AutoScaleUILabel, WithoutABackingNothingMoves) {
    GrowingLabel g("Hello");
    // An empty reference takes the backing away before the first frame, so both rects must keep
    // the sizes they were built with.
    g.grow->background = ComponentRef<UIRect>();
    g.Frame();
    EXPECT_FLOAT_EQ(g.textRect->width(), 110);
    EXPECT_FLOAT_EQ(g.back->width(), 150);
}

}  // namespace
}  // namespace td
