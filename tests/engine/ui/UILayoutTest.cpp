// Canvas scaling, anchors and pivots on different screens, transforms of
// elements, and layout groups.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UITestSupport.h"

namespace td::test {
namespace {

// Checks the layout arithmetic: how a canvas scales to a screen, where anchors, pivots and
// transforms put an element, and how a layout group and a fitter size a column of rows. Most tests
// set fields, call UpdateLayout directly and compare ScreenBounds, which is in pixels, with
// numbers worked out by hand. Values read from the rects themselves are in canvas units, so on
// screens other than the reference size they are multiplied by the canvas's scale factor before
// the two are compared.
struct ScaleCase {
    float w, h;
    ScreenMatchMode mode;
    float match;
    float scale;
};

TEST(CanvasScale, MatchesScreensByEachRule) {
    // On 540x960 the width ratio is 540 / 480 = 1.125 and the height ratio 960 / 800 = 1.2.
    // Halfway between them is the geometric mean, about 1.1619; the plain average, 1.1625, is
    // outside the tolerance of 1e-4.
    const float k = std::sqrt(1.125f * 1.2f);
    const ScaleCase cases[] = {
        {480, 800, ScreenMatchMode::Expand, 0, 1},
        {960, 1600, ScreenMatchMode::Expand, 0, 2},
        {540, 960, ScreenMatchMode::Expand, 0, 1.125f},  // width is the tighter side
        {540, 960, ScreenMatchMode::Shrink, 0, 1.2f},
        {540, 960, ScreenMatchMode::MatchWidthOrHeight, 0, 1.125f},
        {540, 960, ScreenMatchMode::MatchWidthOrHeight, 1, 1.2f},
        {540, 960, ScreenMatchMode::MatchWidthOrHeight, 0.5f, k},
        {1920, 1080, ScreenMatchMode::Expand, 0, 1.35f},  // landscape desktop: height decides
        {1080, 2400, ScreenMatchMode::Expand, 0, 2.25f},  // tall phone
    };
    // Expand takes the smaller ratio and Shrink the larger. For 1920x1080 the ratios are 4 and
    // 1.35, for 1080x2400 they are 2.25 and 3.
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode) << " match "
                                        << c.match);
        EXPECT_NEAR(Canvas::ScaleFor({c.w, c.h}, {480, 800}, c.mode, c.match), c.scale, 1e-4f);
    }
}

// Expected canvas-space coordinates as f * canvas size + c, so one case reads
// right on every screen.
struct Lin {
    float f, c;
    // With f 0.5 and c -50, a canvas 480 wide gives 0.5 * 480 - 50 = 190.
    float At(float size) const { return f * size + c; }
};
// The first row of fields goes into the UIRect; x0, y0 and x1, y1 are the lower left and upper
// right corners expected from it.
struct AnchorCase {
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    Lin x0, y0, x1, y1;
};

class AnchorTest : public UIFixture {};

TEST_F(AnchorTest, ElementsLandWhereTheirAnchorsSayOnEveryScreen) {
    // Size is added to the span between the anchors, and position moves the pivot. For the insets
    // case on width w, the element is w - 40 wide and centred at w / 2 - 10, so it runs from 10 to
    // w - 30.
    const AnchorCase cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0.5f, -50},
         {0.5f, -25},
         {0.5f, 50},
         {0.5f, 25}},
        {"top-right pause button",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {60, 60},
         {1, -70},
         {1, -70},
         {1, -10},
         {1, -10}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {0, 10},
         {0, 20},
         {1, -30},
         {1, -40}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 100}, {0, 10}, {0, 0}, {1, -10}, {0, 100}},
        {"pivot at the left edge",
         {0, 0.5f},
         {0, 0.5f},
         {0, 0.5f},
         {20, 0},
         {80, 40},
         {0, 20},
         {0.5f, -20},
         {0, 100},
         {0.5f, 20}},
    };
    const Vec2 screens[] = {{480, 800}, {1080, 1920}, {540, 1200}, {1280, 720}};
    for (Vec2 screen : screens) {
        // No Frame follows the new screen size, so UpdateLayout has to pick it up and rescale the
        // canvas itself.
        engine->input().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (const AnchorCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " on " << screen.x << "x" << screen.y);
            GameObject* o = engine->world().CreateObject(c.what, &canvasObj->transform());
            UIRect* r = o->AddComponent<UIRect>();
            r->anchorMin = c.aMin;
            r->anchorMax = c.aMax;
            r->pivot = c.pivot;
            r->anchoredPosition = c.pos;
            r->sizeDelta = c.size;
            ui->UpdateLayout();
            const float k = canvas->scaleFactor();
            const Rect2 cr = canvas->CanvasRect();
            // The canvas rect times the scale must fill the screen exactly, whatever its shape;
            // the edge checks below build on this.
            EXPECT_NEAR(cr.width() * k, screen.x, 0.01f);
            EXPECT_NEAR(cr.height() * k, screen.y, 0.01f);
            Rect2 s = r->ScreenBounds();
            EXPECT_NEAR(s.min.x, c.x0.At(cr.width()) * k, 0.01f);
            EXPECT_NEAR(s.min.y, c.y0.At(cr.height()) * k, 0.01f);
            EXPECT_NEAR(s.max.x, c.x1.At(cr.width()) * k, 0.01f);
            EXPECT_NEAR(s.max.y, c.y1.At(cr.height()) * k, 0.01f);
            // The size a game reads back is in canvas units.
            EXPECT_NEAR(r->width(), (c.x1.At(cr.width()) - c.x0.At(cr.width())), 0.01f);
            // Each case removes its element again, so the next one is laid out without it.
            engine->world().Destroy(o);
            Frame();
        }
    }
}

TEST_F(AnchorTest, ScaleAndRotationOfTheTransformActAroundThePivot) {
    GameObject* o = Box("wheel", {240, 400}, {100, 40}, nullptr);
    UIRect* r = o->GetComponent<UIRect>();
    r->pivot = {0.5f, 0.5f};  // centred on (240, 400)
    // Doubling 100x40 around (240, 400) gives 200x80, so the edges move out equally on both sides.
    o->transform().SetLocalScale({2, 2, 1});
    ui->UpdateLayout();
    Rect2 s = r->ScreenBounds();
    EXPECT_NEAR(s.min.x, 140, 0.01f);
    EXPECT_NEAR(s.max.x, 340, 0.01f);
    EXPECT_NEAR(s.min.y, 360, 0.01f);
    EXPECT_NEAR(s.max.y, 440, 0.01f);

    o->transform().SetLocalScale({1, 1, 1});
    // A quarter turn swaps the sides: the box now spans x 220 to 260 and y 350 to 450. So (240,
    // 445) is inside it only because of the turn, and (280, 400), inside the unturned box, no
    // longer is.
    o->transform().SetLocalEulerAngles({0, 0, 90});
    ui->UpdateLayout();
    s = r->ScreenBounds();
    EXPECT_NEAR(s.width(), 40, 0.01f);
    EXPECT_NEAR(s.height(), 100, 0.01f);
    // A point inside the bounds but outside the turned box is not in it.
    EXPECT_TRUE(r->ContainsScreenPoint({240, 445}));
    EXPECT_FALSE(r->ContainsScreenPoint({280, 400}));

    // Children follow their parent's transform.
    GameObject* child = Box("tick", {0, 0}, {10, 10}, o, {1, 0.5f});
    ui->UpdateLayout();
    Rect2 cs = child->GetComponent<UIRect>()->ScreenBounds();
    EXPECT_NEAR(cs.center().x, 240 - 5, 0.01f);  // the box's right end turned to the top
    EXPECT_NEAR(cs.center().y, 400 + 50 + 5, 0.01f);
}

// The content hangs from its top edge, so when the fitter changes its height the top stays at 800
// and the growth goes downward.
TEST_F(AnchorTest, VerticalGroupStacksRowsAndTheFitterSizesTheContent) {
    GameObject* content = engine->world().CreateObject("content", &canvasObj->transform());
    UIRect* cr = content->AddComponent<UIRect>();
    cr->SetPoint({0, 1}, {300, 10}, {0, 0}, {0, 1});
    auto* g = content->AddComponent<LayoutGroup>();
    g->paddingTop = 5;
    g->paddingBottom = 7;
    g->paddingLeft = 3;
    g->spacing = 4;
    g->stretchCross = true;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->fitHeight = true;
    const float heights[] = {50, 80, 30};
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Box("row" + std::to_string(i), {0, 0}, {10, 10}, content);
        rows[i]->AddComponent<LayoutElement>()->preferredHeight = heights[i];
    }
    // An inactive child must take no room and add no spacing; its 999 would show at once in the
    // total of 180.
    GameObject* hidden = Box("hidden", {0, 0}, {10, 999}, content);
    hidden->SetActive(false);
    ui->UpdateLayout();
    EXPECT_FLOAT_EQ(cr->height(), 5 + 50 + 4 + 80 + 4 + 30 + 7);
    float top = 800 - 5;
    for (int i = 0; i < 3; ++i) {
        Rect2 s = rows[i]->GetComponent<UIRect>()->ScreenBounds();
        EXPECT_NEAR(s.max.y, top, 0.01f) << i;
        EXPECT_NEAR(s.height(), heights[i], 0.01f) << i;
        EXPECT_NEAR(s.min.x, 3, 0.01f) << i;
        // 300 wide less the left padding of 3; the row's own width of 10 is overridden by
        // stretchCross.
        EXPECT_NEAR(s.width(), 297, 0.01f) << i;  // stretched across
        top -= heights[i] + 4;
    }
    // A row growing (an opening row animates its preferred height) pushes the rest down.
    rows[0]->GetComponent<LayoutElement>()->preferredHeight = 100;
    ui->UpdateLayout();
    EXPECT_NEAR(rows[1]->GetComponent<UIRect>()->ScreenBounds().max.y, 800 - 5 - 100 - 4, 0.01f);
    EXPECT_FLOAT_EQ(cr->height(), 5 + 100 + 4 + 80 + 4 + 30 + 7);
}

}  // namespace
}  // namespace td::test
