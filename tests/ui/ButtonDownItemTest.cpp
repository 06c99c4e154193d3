// Rows of a scrolling list that open and close with their expand button: the
// height animation by physics steps, one open row at a time, the scroll
// view's spring held off while a row grows, and the content pulled along for
// a row opened low on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollView.h"
#include "ui/ButtonDownItem.h"

namespace td::test {
namespace {

// With frame and physics step of equal length, Steps(n) moves a row by n height steps: five of
// them add 5 x 8 = 40.
constexpr double kStep = 0.02;  // one physics step per frame

// Builds Scroll > Content > three times Row > AllElements > ButDown, each button sharing the one
// content and scroll view. Tests call ButtonClick directly with a touch height and then let frames
// run.
struct ButtonDownItemTest : ::testing::Test {
    Engine engine;
    // Refers into engine, which therefore has to be declared before it.
    World& world = engine.world();
    GameObject* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<LayoutElement*> rows;
    std::vector<ButtonDownItem*> buttons;

    void SetUp() override {
        Modules::ResetToDefaults();
        // At a height of 800 the reference and screen pixels agree, so pointWorld 200 means 200
        // pixels.
        engine.input().SetScreenSize(480, 800);
        GameObject* view = world.CreateObject("Scroll");
        scroll = view->AddComponent<ScrollView>();
        // Both values differ from zero so that a test can see them switched off and later
        // restored.
        scroll->elasticity = 0.1f;
        scroll->decelerationRate = 0.135f;
        content = world.CreateObject("Content", &view->transform());
        for (int i = 0; i < 3; ++i) {
            GameObject* row = world.CreateObject("Row", &content->transform());
            auto* layout = row->AddComponent<LayoutElement>();
            layout->preferredHeight = 80;
            // The level between row and button is needed: the button takes the layout of its
            // grandparent.
            GameObject* all = world.CreateObject("AllElements", &row->transform());
            GameObject* but = world.CreateObject("ButDown", &all->transform());
            auto* b = but->AddComponent<ButtonDownItem>();
            b->listItems = content;
            b->objParent = content;
            b->myScrollrect = scroll;
            b->pointWorld = 200;
            rows.push_back(layout);
            buttons.push_back(b);
        }
        // Runs one frame before the test body, which reads layoutEdit and stepRun straight away.
        Steps(1);
    }
    void TearDown() override { Modules::ResetToDefaults(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
};

TEST_F(ButtonDownItemTest, TapGrowsTheRowStepByStepThenASecondTapShrinksIt) {
    ButtonDownItem& b = *buttons[0];
    EXPECT_EQ(b.layoutEdit.Get(), rows[0]) << "the row is the button's grandparent";
    EXPECT_FLOAT_EQ(b.stepRun, 8.0f);
    b.ButtonClick(600);
    EXPECT_EQ(scroll->elasticity, 0.0f);
    EXPECT_EQ(scroll->decelerationRate, 0.0f);
    Steps(5);
    EXPECT_FLOAT_EQ(rows[0]->preferredHeight, 120.0f);
    EXPECT_FALSE(b.statusOpen);
    b.ButtonClick(600);  // a tap while it grows changes nothing
    // With the 5 steps before, 11 in all. Ten steps of 8 take the row from 80 to 160, and the one
    // to spare shows that it stops there.
    Steps(6);
    EXPECT_FLOAT_EQ(rows[0]->preferredHeight, 160.0f);
    EXPECT_TRUE(b.statusOpen);
    EXPECT_FALSE(b.mesRun);
    EXPECT_FLOAT_EQ(scroll->elasticity, 0.1f) << "restored once open";
    EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.135f);

    b.ButtonClick(600);
    Steps(11);
    EXPECT_FLOAT_EQ(rows[0]->preferredHeight, 80.0f);
    EXPECT_FALSE(b.statusOpen);
}

TEST_F(ButtonDownItemTest, OpeningARowClosesTheOneAlreadyOpen) {
    buttons[0]->ButtonClick(600);
    Steps(11);
    ASSERT_TRUE(buttons[0]->statusOpen);
    // One tap sets off two animations. Each needs ten steps, so 11 are enough only if the closing
    // and the opening row move at the same time.
    buttons[2]->ButtonClick(600);
    Steps(11);
    EXPECT_FALSE(buttons[0]->statusOpen);
    EXPECT_FLOAT_EQ(rows[0]->preferredHeight, 80.0f);
    EXPECT_TRUE(buttons[2]->statusOpen);
    EXPECT_FLOAT_EQ(rows[2]->preferredHeight, 160.0f);
    EXPECT_FLOAT_EQ(rows[1]->preferredHeight, 80.0f) << "a closed row is left alone";
}

TEST_F(ButtonDownItemTest, ARowOpenedLowOnTheScreenPullsTheContentAlong) {
    struct Case {
        const char* name;
        int screenHeight;
        float touchY;  // screen pixels
        float moved;
    };
    // pointWorld 200 reference pixels; on a 1600-pixel screen that is 400.
    const Case cases[] = {
        {"high on the screen", 800, 600, 0},
        {"low on the screen", 800, 150, 80},
        {"low in reference pixels on a tall screen", 1600, 390, 80},
        {"above it on a tall screen", 1600, 410, 0},
    };
    for (const Case& c : cases) {
        engine.input().SetScreenSize(480, c.screenHeight);
        // Undoes the shift of the case before; the row itself is already closed again by the
        // second tap.
        content->transform().SetLocalPosition({});
        ButtonDownItem& b = *buttons[1];
        b.ButtonClick(c.touchY);
        Steps(11);
        EXPECT_FLOAT_EQ(content->transform().localPosition().y, c.moved) << c.name;
        EXPECT_FALSE(b.pullUp) << c.name;
        b.ButtonClick(c.touchY);  // closing never moves it
        Steps(11);
        EXPECT_FLOAT_EQ(content->transform().localPosition().y, c.moved) << c.name;
    }
}

}  // namespace
}  // namespace td::test
