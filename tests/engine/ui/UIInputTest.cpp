// Touches reaching the right element: hit order, clicks, drags taking a
// touch away, sliders, scroll views and the play screen's touch surface.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UITestSupport.h"

namespace td::test {
namespace {

// Feeds pointer events through the input queue and checks which element the interface picks, what
// the controls report and how scrolled content moves. The button, slider and scroll fixtures build
// their elements in SetUp and end it with a Frame, so everything is laid out before the first
// touch. Points are screen pixels with y growing upward, and one canvas unit is one pixel here, so
// the expected numbers follow from the positions and sizes given to Box by plain addition.
// Listeners write to counters and lists, which the tests read once the touch has been handled.
class HitTest : public UIFixture {};

// Box a covers 100 to 300 on both axes, b 150 to 350, and child 110 to 160 since it sits at (10,
// 10) inside a. So (200, 200) lies in a and b, (120, 120) in a and child but short of b, and (20,
// 20) in back alone.
TEST_F(HitTest, TopmostTargetWinsAndHiddenOrPassiveOnesAreSkipped) {
    GameObject* back = Box("back", {0, 0}, {480, 800});
    GameObject* a = Box("a", {100, 100}, {200, 200});
    GameObject* b = Box("b", {150, 150}, {200, 200});  // later sibling: drawn over a
    GameObject* child = Box("child", {10, 10}, {50, 50}, a);
    Frame();

    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        GameObject* expect;
    };
    const std::vector<Case> cases = {
        {"later sibling over earlier", [] {}, {200, 200}, b},
        {"child over its parent", [] {}, {120, 120}, child},
        {"only the back", [] {}, {20, 20}, back},
        {"inactive sibling lets the one below through", [&] { b->SetActive(false); }, {200, 200}, a},
        {"inactive parent hides its child", [&] { a->SetActive(false); }, {120, 120}, back},
        {"graphic not a raycast target", [&] { child->GetComponent<Image>()->raycastTarget = false; }, {120, 120}, a},
        {"group not blocking", [&] { b->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, {200, 200}, a},
        {"disabled graphic", [&] { b->GetComponent<Image>()->SetEnabled(false); }, {200, 200}, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No Frame runs between the change and the Raycast, so the hit test has to see the new
        // state by itself.
        c.change();
        EXPECT_EQ(ui->Raycast(c.at), c.expect);
        // Undo for the next case.
        a->SetActive(true);
        b->SetActive(true);
        child->GetComponent<Image>()->raycastTarget = true;
        b->GetComponent<Image>()->SetEnabled(true);
        // The CanvasGroup added by the "not blocking" case stays on b, so it is set to block again
        // for the case after it; before that case b has none, hence the check.
        if (auto* g = b->GetComponent<CanvasGroup>()) g->blocksRaycasts = true;
    }
}

TEST_F(HitTest, HigherCanvasIsHitFirstWhateverTheCreationOrder) {
    GameObject* topCanvas = engine->world().CreateObject("dialogs");
    topCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* onTop = Box("dialog", {0, 0}, {300, 300}, topCanvas);
    GameObject* below = Box("hud", {0, 0}, {300, 300});  // created later, lower canvas
    Frame();
    EXPECT_EQ(ui->Raycast({50, 50}), onTop);
    // Again no Frame follows: the new order must count at the next Raycast. The canvas of hud
    // sorts between -1 and 5, so the same point now finds hud.
    topCanvas->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui->Raycast({50, 50}), below);
}

// The view covers y 100 to 200, the row y 150 to 350. Both points are inside the row, but only 180
// is inside the mask; at 280 the touch must fall through to back.
TEST_F(HitTest, MaskedChildIsOnlyHitInsideTheMask) {
    GameObject* back = Box("back", {0, 0}, {480, 800});
    GameObject* view = Box("view", {100, 100}, {100, 100});
    view->AddComponent<RectMask>();
    view->GetComponent<Image>()->raycastTarget = false;
    GameObject* row = Box("row", {0, 50}, {100, 200}, view);  // pokes out of the top
    Frame();
    EXPECT_EQ(ui->Raycast({150, 180}), row);
    EXPECT_EQ(ui->Raycast({150, 280}), back);
}

// A button over x 100 to 300 and y 100 to 200 whose listener counts clicks; the gestures below are
// chosen against these edges.
class ButtonTest : public UIFixture {
protected:
    GameObject* obj = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    void SetUp() override {
        UIFixture::SetUp();
        obj = Box("button", {100, 100}, {200, 100});
        button = obj->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Frame();
    }
};

TEST_F(ButtonTest, ClicksOnlyForPressAndReleaseOnIt) {
    struct Gesture {
        const char* what;
        std::vector<std::pair<TouchPhase, Vec2>> steps;
        int clicks;
    };
    // x 400 is past the button's right edge at 300. Where the touch began and where it ended
    // decide the click, not the path between: out and back in still counts, while a touch begun at
    // (20, 20) never does.
    const Gesture gestures[] = {
        {"tap", {{TouchPhase::Began, {150, 150}}, {TouchPhase::Ended, {150, 150}}}, 1},
        {"small wobble",
         {{TouchPhase::Began, {150, 150}}, {TouchPhase::Moved, {156, 153}}, {TouchPhase::Ended, {156, 153}}},
         1},
        {"released outside",
         {{TouchPhase::Began, {150, 150}}, {TouchPhase::Moved, {400, 150}}, {TouchPhase::Ended, {400, 150}}},
         0},
        {"out and back in",
         {{TouchPhase::Began, {150, 150}},
          {TouchPhase::Moved, {400, 150}},
          {TouchPhase::Moved, {160, 150}},
          {TouchPhase::Ended, {160, 150}}},
         1},
        {"started outside, released on it",
         {{TouchPhase::Began, {20, 20}}, {TouchPhase::Moved, {150, 150}}, {TouchPhase::Ended, {150, 150}}},
         0},
        {"canceled", {{TouchPhase::Began, {150, 150}}, {TouchPhase::Canceled, {150, 150}}}, 0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        clicks = 0;
        for (auto& [phase, p] : g.steps) {
            // One event per frame, so the pressed state can be read after each step. All gestures
            // share pointer 0 and each finishes with Ended or Canceled, which frees the pointer
            // for the next one.
            engine->input().QueuePointer(0, phase, p);
            Frame();
            if (phase == TouchPhase::Began) {
                // An x of 150 in the first step marks the gestures that begin on the button; the
                // one begun at x 20 must not press it.
                EXPECT_EQ(button->isPressed(), g.steps[0].second.x == 150);
            }
        }
        EXPECT_EQ(clicks, g.clicks);
        EXPECT_FALSE(button->isPressed());
    }
}

// Both events wait in the queue for the same Frame, so they must be handled one after the other;
// keeping only the latest phase would lose the tap.
TEST_F(ButtonTest, TapInOneFrameClicks) {
    engine->input().QueuePointer(0, TouchPhase::Began, {150, 150});
    engine->input().QueuePointer(0, TouchPhase::Ended, {150, 150});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableMeansNoClickAndTheDisabledLook) {
    Image* img = obj->GetComponent<Image>();
    button->interactable = false;
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(clicks, 0);
    // The colours are compared exactly right after the touch, so the tint has to be switched at
    // once and not faded in over later frames.
    EXPECT_EQ(img->tint, button->disabledColor);

    button->interactable = true;
    Down({150, 150});
    EXPECT_EQ(img->tint, button->pressedColor);
    Up({150, 150});
    EXPECT_EQ(img->tint, button->normalColor);
    EXPECT_EQ(clicks, 1);

    // A locked group above locks the button too.
    GameObject* panel = engine->world().CreateObject("panel", &canvasObj->transform());
    panel->AddComponent<UIRect>()->SetStretch();
    panel->AddComponent<CanvasGroup>()->interactable = false;
    // The panel stretches over the whole canvas, so the button keeps its place under the new
    // parent and (150, 150) still lies on it. The missing click then comes from the group alone.
    obj->transform().SetParent(&panel->transform(), false);
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchOnAButtonIsNotTheGamesTouch) {
    GameObject* surfObj = Box("surface", {0, 0}, {480, 800});
    surfObj->transform().SetSiblingIndex(0);  // under the button
    // A fully transparent image must still let the surface receive touches.
    surfObj->GetComponent<Image>()->color = {0, 0, 0, 0};
    auto* surface = surfObj->AddComponent<TouchSurface>();
    std::vector<std::pair<char, Vec2>> log;
    surface->onDown.AddListener([&](Vec2 p) { log.push_back({'d', p}); });
    surface->onHeld.AddListener([&](Vec2 p) { log.push_back({'h', p}); });
    surface->onUp.AddListener([&](Vec2 p) { log.push_back({'u', p}); });
    Frame();

    Down({150, 150});
    EXPECT_TRUE(ui->IsPointerOverUI(0));
    EXPECT_EQ(ui->PressedObject(0), obj);
    Up({150, 150});
    EXPECT_TRUE(ui->IsPointerOverUI(0)) << "the lift frame still knows where the touch began";
    EXPECT_TRUE(log.empty()) << "the button swallowed the touch";
    // The record of where the touch began lasts through the lift frame and is dropped by the frame
    // after it.
    Frame();
    EXPECT_FALSE(ui->IsPointerOverUI(0));

    Down({300, 500});
    EXPECT_FALSE(ui->IsPointerOverUI(0)) << "the touch surface is the game's own area";
    Move({300, 560});
    // This frame gets no new pointer event, so the held reports cannot depend on movement.
    Frame();  // held without moving
    Up({300, 560});
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front().first, 'd');
    EXPECT_EQ(log.front().second, Vec2(300, 500));
    EXPECT_EQ(log.back().first, 'u');
    EXPECT_EQ(log.back().second, Vec2(300, 560));
    int held = 0;
    for (auto& e : log) held += e.first == 'h';
    EXPECT_EQ(held, 3) << "one report per frame while down";
    // The one click is from the first tap; the touch on the surface adds none.
    EXPECT_EQ(clicks, 1);
}

// Uses no fixture, so there is no canvas at all. The engine is declared first because the UISystem
// refers to it and must be destroyed before it.
TEST(UIWithoutCanvas, TouchesOnNothingAreNotOverTheInterface) {
    Engine engine;
    UISystem ui(engine);
    engine.input().QueuePointer(3, TouchPhase::Began, {10, 10});
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(ui.IsPointerOverUI(3));
    EXPECT_EQ(ui.PressedObject(3), nullptr);
}

// A slider over x 40 to 440 with a fill inside a stretched area. The slider shows its value by
// moving the fill's anchorMax.x, so at 0.6 the fill spans 60% of the area.
class SliderTest : public UIFixture {
protected:
    Slider* slider = nullptr;
    UIRect* fill = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        UIFixture::SetUp();
        GameObject* s = Box("slider", {40, 300}, {400, 40});
        slider = s->AddComponent<Slider>();
        GameObject* area = engine->world().CreateObject("fill area", &s->transform());
        area->AddComponent<UIRect>()->SetStretch();
        GameObject* f = Box("fill", {0, 0}, {0, 0}, area);
        fill = f->GetComponent<UIRect>();
        fill->SetStretch({0, 0}, {0, 1});
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Frame();
    }
};

// The value is the distance from the left end over the length: (140 - 40) / 400 = 0.25 and (400 -
// 40) / 400 = 0.9. The change in y plays no part, and x 470 lies beyond the end at 440.
TEST_F(SliderTest, PressAndDragSetTheValueAlongItsLength) {
    Down({140, 320});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    DragTo({140, 320}, {400, 330});
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4f);
    DragTo({400, 330}, {470, 330});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped past the end";
    Up({470, 330});
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.front(), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);

    // The settings' stored sensitivity comes back as a position.
    changes.clear();
    // Moves the fill but must not reach the listener; the list was cleared just above, so a single
    // entry would show a notification.
    slider->SetValueWithoutNotify(0.6f);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.6f);
}

TEST_F(SliderTest, WholeNumbersSnap) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // A third of the way along gives 0.33 * 10 = 3.3, which rounds to 3.
    Down({40 + 400 * 0.33f, 320});
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    Up({40 + 400 * 0.33f, 320});
}

// A vertical list of ten rows, each a button, so each touch on the list could be a click or a
// drag.
class ScrollTest : public UIFixture {
protected:
    ScrollView* scroll = nullptr;
    UIRect* content = nullptr;
    GameObject* back = nullptr;
    GameObject* rows[10] = {};
    int rowClicks = 0;
    // A 200x300 view at (100, 200); content 1000 tall, top-aligned.
    void SetUp() override {
        UIFixture::SetUp();
        back = Box("back", {0, 0}, {480, 800});
        GameObject* v = Box("view", {100, 200}, {200, 300});
        scroll = v->AddComponent<ScrollView>();
        scroll->horizontal = false;
        GameObject* c = engine->world().CreateObject("content", &v->transform());
        content = c->AddComponent<UIRect>();
        // Anchor and pivot are both the top left corner, so anchoredPosition.y is 0 at the top of
        // the list and grows as the content moves up, to 1000 - 300 = 700 at the far end.
        content->SetPoint({0, 1}, {200, 1000}, {0, 0}, {0, 1});
        for (int i = 0; i < 10; ++i) {
            // Row positions are measured from the content's top edge to the row's lower edge,
            // hence i + 1: row 0 spans screen y 400 to 500, row 2 200 to 300.
            rows[i] = Box("row", {0, -100.0f * (i + 1)}, {200, 100}, c, {0, 1});
            rows[i]->AddComponent<Button>()->onClick.AddListener([this] { ++rowClicks; });
        }
        scroll->content = content;
        Frame();
    }
};

TEST_F(ScrollTest, DragMovesTheContentAndItGlidesToAStop) {
    Down({200, 300});
    DragTo({200, 300}, {200, 420});
    EXPECT_NEAR(content->anchoredPosition.y, 120, 0.01f);
    EXPECT_GT(scroll->velocity.y, 0);
    Up({200, 420});
    float last = content->anchoredPosition.y, lastV = scroll->velocity.y;
    bool slowed = true;
    int frames = 0;
    // Waits for a velocity of exactly 0, so the glide has to be cut off at some point and not just
    // shrink for ever; the frame limit keeps a failure from hanging.
    while (scroll->velocity.y != 0 && frames < 600) {
        Frame();
        ++frames;
        EXPECT_GE(content->anchoredPosition.y, last);
        slowed = slowed && scroll->velocity.y <= lastV;
        last = content->anchoredPosition.y;
        lastV = scroll->velocity.y;
    }
    EXPECT_TRUE(slowed);
    EXPECT_LT(frames, 600) << "inertia comes to rest";
    EXPECT_GT(content->anchoredPosition.y, 125) << "it kept going after the release";
    // The content follows the finger by 120, so the release is over the same row as the press.
    // Only the scroll view taking over the touch keeps it from being a click.
    EXPECT_EQ(rowClicks, 0) << "a drag over rows is no click";
}

TEST_F(ScrollTest, PulledPastTheEndItSpringsBack) {
    Down({200, 400});
    DragTo({200, 400}, {200, 250});  // pull the top of the content down into the view
    float pulled = content->anchoredPosition.y;
    // A free drag from 400 to 250 would give -150; past the end the content follows, but by less.
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -150) << "rubber band: it moves less than the finger";
    Up({200, 250});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);

    // Clamped content never goes past the end at all.
    scroll->movementType = ScrollMovement::Clamped;
    Down({200, 400});
    DragTo({200, 400}, {200, 250});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    Up({200, 250});
    // ...nor past the far end with a fling.
    Down({200, 210});
    // The finger leaves the view, whose top is at 500, and the drag must go on. It moves the
    // content by 580 of the possible 700, so inertia covers the rest and has to stop at the limit.
    DragTo({200, 210}, {200, 790});
    Up({200, 790});
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 700, 0.01f);
    // The normalized position runs the other way from anchoredPosition.y: 0 is the far end of the
    // list.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
}

TEST_F(ScrollTest, RowsScrolledOutOfTheViewAreClippedAndUntouchable) {
    // Rows 0-2 fill the view; row 3 lies just below it, outside.
    EXPECT_EQ(ui->Raycast({200, 150}), back);
    Down({200, 450});
    Up({200, 450});
    EXPECT_EQ(rowClicks, 1) << "a tap on a row in view is a click";

    UIDrawList dl;
    ui->BuildDrawList(dl);
    int clipped = 0;
    for (const UIDrawCmd& c : dl.commands)
        if (c.clipW > 0) {
            ++clipped;
            EXPECT_EQ(c.clipX, 100);
            // Draw commands count y from the top of the screen, so the view's top edge at 500
            // becomes 800 - 500 = 300.
            EXPECT_EQ(c.clipY, 800 - 500);
            EXPECT_EQ(c.clipW, 200);
            EXPECT_EQ(c.clipH, 300);
        }
    EXPECT_GT(clipped, 0);
}

// Only the deceleration rate is changed here. The content rests at about 100, well within 0 to
// 700, so no spring back takes part.
TEST_F(ScrollTest, ElasticityAndDecelerationZeroStopAtOnce) {
    scroll->decelerationRate = 0;
    Down({200, 300});
    DragTo({200, 300}, {200, 400});
    Up({200, 400});
    // Read after the release, so what is checked is that later frames add no glide.
    float at = content->anchoredPosition.y;
    Frame();
    Frame();
    EXPECT_NEAR(content->anchoredPosition.y, at, 0.01f);
}

TEST_F(UIFixture, ToggleFlipsOnClick) {
    GameObject* o = Box("toggle", {0, 0}, {100, 100});
    auto* t = o->AddComponent<Toggle>();
    GameObject* check = Box("check", {0, 0}, {50, 50}, o);
    // The check mark covers the corner of the toggle up to (50, 50), where the taps land; it must
    // not take them from the toggle.
    check->GetComponent<Image>()->raycastTarget = false;
    t->graphic = check->GetComponent<Image>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frame();
    Down({50, 50});
    Up({50, 50});
    // The first tap switches off, so a toggle starts out on.
    EXPECT_FALSE(t->isOn());
    EXPECT_FLOAT_EQ(check->GetComponent<Image>()->tint.a, 0);
    Down({50, 50});
    Up({50, 50});
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// The elements as the last layout placed them: a control moved since is
// still where the screen showed it, one shown since is not there yet, one
// hidden since is gone at once; looking this way lays nothing out.
TEST_F(UIFixture, LaidOutElementsAreWhereTheLastLayoutPutThem) {
    GameObject* moved = Box("moved", {100, 100}, {80, 40});
    moved->AddComponent<Button>();
    GameObject* hidden = Box("hidden", {300, 100}, {80, 40});
    hidden->AddComponent<Button>();
    GameObject* late = Box("late", {100, 400}, {80, 40});
    late->AddComponent<Button>();
    late->SetActive(false);
    Frame();

    // These changes are made after the Frame and before any new layout, which sets the last layout
    // apart from the current state.
    moved->GetComponent<UIRect>()->SetPoint({0, 0}, {80, 40}, {200, 300}, {0, 0});
    hidden->SetActive(false);
    late->SetActive(true);
    // The result points into the list passed in, so that list must outlive its use; a temporary
    // list will do only within a single expression.
    auto find = [](const std::vector<UIElementInfo>& list, const std::string& name) -> const UIElementInfo* {
        for (const UIElementInfo& e : list)
            if (e.name == name) return &e;
        return nullptr;
    };
    for (int look = 0; look < 2; ++look) {
        SCOPED_TRACE(look == 0 ? "first look" : "a second look: the first laid nothing out");
        const std::vector<UIElementInfo> laid = ui->LaidOutElements();
        const UIElementInfo* m = find(laid, "moved");
        ASSERT_NE(m, nullptr);
        // The old centre, (100 + 40, 100 + 20); the new position would give (240, 320).
        EXPECT_EQ(m->screenRect.center(), Vec2(140, 120));
        EXPECT_TRUE(m->interactable);
        EXPECT_EQ(find(laid, "late"), nullptr);
        EXPECT_EQ(find(laid, "hidden"), nullptr);
    }

    // Unlike LaidOutElements, this call brings the layout up to date first.
    const std::vector<UIElementInfo> now = ui->VisibleElements();
    ASSERT_NE(find(now, "moved"), nullptr);
    EXPECT_EQ(find(now, "moved")->screenRect.center(), Vec2(240, 320));
    EXPECT_NE(find(now, "late"), nullptr);
    // That look laid them out: now the last layout has them too.
    EXPECT_EQ(find(ui->LaidOutElements(), "moved")->screenRect.center(), Vec2(240, 320));
    EXPECT_NE(find(ui->LaidOutElements(), "late"), nullptr);
}

}  // namespace
}  // namespace td::test
