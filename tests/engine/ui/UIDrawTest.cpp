// What the interface draws: fills, panels, batching by texture, clipping,
// fades and gradients, and a steady frame that allocates nothing.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SoftRaster.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/UITestSupport.h"

namespace td::test {
namespace {

// `dl` always holds the most recent Build, so a test that changes an object must call Build again
// before it looks at the result. One list is kept across builds, which the last test relies on to
// watch its buffers.
class DrawTest : public UIFixture {
protected:
    UIDrawList dl;
    void Build() { ui->BuildDrawList(dl); }
};

// Area and bounds are checked apart, because a fill could have the right size and still grow from
// the wrong side. Where bounds is left empty, only the area is compared.
struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    float area;    // fraction of the rect
    Rect2 bounds;  // fraction of the rect (x, y up), for the straight fills
};

TEST_F(DrawTest, FilledImagesCoverTheirFraction) {
    GameObject* o = Box("bar", {100, 100}, {200, 200});
    Image* img = o->GetComponent<Image>();
    img->type = ImageType::Filled;
    const FillCase cases[] = {
        {FillMethod::Horizontal, kFillLeft, 0.3f, 0.3f, {{0, 0}, {0.3f, 1}}},
        {FillMethod::Horizontal, kFillRight, 0.3f, 0.3f, {{0.7f, 0}, {1, 1}}},
        {FillMethod::Vertical, kFillBottom, 0.6f, 0.6f, {{0, 0}, {1, 0.6f}}},
        {FillMethod::Vertical, kFillTop, 0.6f, 0.6f, {{0, 0.4f}, {1, 1}}},
        {FillMethod::Horizontal, kFillLeft, 0, 0, {}},
        {FillMethod::Horizontal, kFillLeft, 1.5f, 1, {{0, 0}, {1, 1}}},  // clamped
        // Radial from the top, clockwise: corners sit at eighths.
        {FillMethod::Radial360, kRadialTop, 0.125f, 0.125f, {}},
        {FillMethod::Radial360, kRadialTop, 0.25f, 0.25f, {}},
        {FillMethod::Radial360, kRadialTop, 0.5f, 0.5f, {}},
        {FillMethod::Radial360, kRadialTop, 0.75f, 0.75f, {}},
        {FillMethod::Radial360, kRadialBottom, 0.875f, 0.875f, {}},
        {FillMethod::Radial360, kRadialLeft, 1, 1, {}},
        {FillMethod::Radial360, kRadialTop, 0, 0, {}},
    };
    // One image is set up anew for each case. The radial amounts are all eighths because only
    // there does a square's share of area equal the share of the turn. At a sixteenth, for
    // example, the wedge would cover about 0.052 of the square and not 0.0625.
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " amount " << c.amount);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        Build();
        // The tolerance of 0.001 amounts to 40 square pixels of this 200 by 200 box.
        EXPECT_NEAR(DrawnArea(dl) / (200 * 200), c.area, 1e-3f);
        // Radial cases carry no bounds, and an empty fill has no vertices to measure, which would
        // leave the extremes at their starting values.
        if (c.method != FillMethod::Radial360 && c.area > 0) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const UIVertex& v : dl.vertices) {
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                // Vertices have y downwards on an 800-high screen, so this turns them back to the
                // canvas's upward y. The top fill of 0.6, for instance, should then span 180 to
                // 300.
                y0 = std::min(y0, 800 - v.y);
                y1 = std::max(y1, 800 - v.y);
            }
            EXPECT_NEAR(x0, 100 + 200 * c.bounds.min.x, 0.01f);
            EXPECT_NEAR(x1, 100 + 200 * c.bounds.max.x, 0.01f);
            EXPECT_NEAR(y0, 100 + 200 * c.bounds.min.y, 0.01f);
            EXPECT_NEAR(y1, 100 + 200 * c.bounds.max.y, 0.01f);
        }
    }
}

TEST_F(DrawTest, RadialFillTurnsTheRightWay) {
    GameObject* o = Box("cooldown", {0, 0}, {100, 100});
    Image* img = o->GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = kRadialTop;
    img->fillAmount = 0.25f;
    // Seven points are enough for a full turn from the middle of an edge: the centre, the start,
    // four corners and the end.
    Vec2 p[7];
    // Asks for the polygon directly, with y upwards, and gets back the number of points written.
    // Area alone could not tell one quadrant from another.
    int n = img->RadialPolygon({{0, 0}, {100, 100}}, p);
    // Clockwise from the top: the top-right quadrant.
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(p[i].x, 50 - 1e-3f);
        EXPECT_GE(p[i].y, 50 - 1e-3f);
    }
    img->fillClockwise = false;
    n = img->RadialPolygon({{0, 0}, {100, 100}}, p);
    // Turned the other way, the same quarter lies left of the middle, so now x has an upper limit.
    for (int i = 0; i < n; ++i) EXPECT_LE(p[i].x, 50 + 1e-3f);
}

// A round count-down (a rounded panel as wide as its corners) empties as a
// ring would: the wedge keeps the round outline, never the square's corners.
TEST_F(DrawTest, ARoundRadialFillStaysRoundAsItEmpties) {
    GameObject* o = Box("cooldown", {100, 100}, {200, 200});
    Image* img = o->GetComponent<Image>();
    img->color = {1, 1, 1, 1};
    // A radius of half the side turns the panel into a circle of radius 100 around (200, 200).
    img->cornerRadius = 100;
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = kRadialTop;
    for (float amount : {1.0f, 0.75f, 0.5f}) {
        SCOPED_TRACE(amount);
        img->fillAmount = amount;
        Build();
        SoftImage pic(480, 800, 0, 0, 0);
        Rasterize(dl, pic);
        // Screen rows run down: the box spans x 100..300, rows 500..700.
        auto lit = [&](int x, int y) { return pic.At(x, 800 - y)[0] > 0.5f; };
        // This point is 96 away from the centre on both axes, about 136 in all, and so outside the
        // radius of 100. A wedge cut from the plain square would light it at the full amount.
        EXPECT_FALSE(lit(104, 104)) << "bottom-left corner, outside the circle";
        EXPECT_FALSE(lit(296, 296)) << "top-right corner, outside the circle";
        EXPECT_TRUE(lit(200, 296)) << "the top of the circle: where the fill starts";
        EXPECT_TRUE(lit(296, 200)) << "the right of the circle: a quarter in";
        // About 186 degrees clockwise from the top, or 0.517 of the turn: lit at 1 and 0.75, dark
        // at 0.5.
        EXPECT_EQ(lit(190, 104), amount > 0.55f) << "just past the bottom: over half way round, clockwise";
        // About 276 degrees, or 0.767 of the turn, so only the full circle reaches it and 0.75
        // just misses.
        EXPECT_EQ(lit(104, 210), amount > 0.8f) << "just above the left: the last quarter";
    }
}

TEST_F(DrawTest, CommandsBatchByTextureInDrawOrder) {
    UITexture tex{};
    tex.id = NewUITextureId();
    tex.width = tex.height = 2;
    tex.channels = 4;
    // Two by two pixels with four channels make 16 bytes, all at full value.
    tex.pixels.assign(16, 255);
    auto sprite = std::make_shared<Sprite>();
    // The sprite holds only the address, so the texture must stay where it is while lists are
    // built from it.
    sprite->texture = &tex;
    Box("a", {0, 0}, {10, 10});
    Box("b", {20, 0}, {10, 10});
    Box("icon1", {40, 0}, {10, 10})->GetComponent<Image>()->sprite = sprite;
    Box("icon2", {60, 0}, {10, 10})->GetComponent<Image>()->sprite = sprite;
    Box("c", {80, 0}, {10, 10});
    Build();
    // Plain, icons, plain: the last box could share the first command by texture, but merging it
    // would draw it before the icons and break the order.
    ASSERT_EQ(dl.commands.size(), 3u);
    EXPECT_EQ(dl.commands[0].texture, 0u);
    // Two boxes of two triangles each, at three indices a triangle.
    EXPECT_EQ(dl.commands[0].indexCount, 12u);
    EXPECT_EQ(dl.commands[1].texture, tex.id);
    EXPECT_EQ(dl.commands[1].indexCount, 12u);
    EXPECT_EQ(dl.commands[2].texture, 0u);
    ASSERT_EQ(dl.textures.size(), 1u);
    EXPECT_EQ(dl.textures[0], &tex);
    // The commands must cover the index buffer from end to end, with no gap and no overlap.
    uint32_t next = 0;
    for (const UIDrawCmd& c : dl.commands) {
        EXPECT_EQ(c.indexStart, next);
        next += c.indexCount;
    }
    EXPECT_EQ(next, dl.indices.size());
}

TEST_F(DrawTest, HiddenFadedAndClippedElements) {
    GameObject* a = Box("a", {0, 0}, {10, 10});
    GameObject* b = Box("b", {20, 0}, {10, 10});
    b->GetComponent<Image>()->color = {1, 1, 1, 0.8f};
    b->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Build();
    ASSERT_EQ(dl.vertices.size(), 8u);
    // The image's alpha times the group's is 0.4, and 0.4 of 255 is 102. Vertex 4 is the first of
    // the second box.
    EXPECT_EQ(dl.vertices[4].a, 102);  // 0.8 * 0.5

    a->SetActive(false);
    b->GetComponent<CanvasGroup>()->alpha = 0;
    Build();
    // An inactive object and one faded to zero are both left out of the list entirely, not drawn
    // as transparent quads.
    EXPECT_TRUE(dl.vertices.empty());

    // A mask clips its subtree; a mask entirely off screen draws nothing.
    a->SetActive(true);
    a->AddComponent<RectMask>();
    // The child is larger than its masked parent, so the clip must come out at the parent's 10 by
    // 10. The other box is still faded to zero and adds no command of its own.
    Box("inside", {0, 0}, {50, 50}, a);
    Build();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].clipX, 0);
    // Clip rectangles count rows from the top: 800 - 10 = 790.
    EXPECT_EQ(dl.commands[0].clipY, 790);
    EXPECT_EQ(dl.commands[0].clipW, 10);
    EXPECT_EQ(dl.commands[0].clipH, 10);
    // The box now spans x -100 to -90, wholly left of the screen, and its child's overhang is cut
    // off by the mask.
    a->GetComponent<UIRect>()->anchoredPosition = {-100, 0};
    Build();
    EXPECT_TRUE(dl.commands.empty());
}

TEST_F(DrawTest, RoundedPanelWithShadowDrawsTheShadowFirst) {
    GameObject* o = Box("panel", {100, 100}, {200, 120});
    Image* img = o->GetComponent<Image>();
    img->cornerRadius = 16;
    img->color = Color::Hex(0x3050ff);
    Build();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].texture, UIShapesTexture().id);
    // The panel is cut into nine quads, so its corners can keep their size while the middle
    // stretches.
    EXPECT_EQ(dl.vertices.size(), 9u * 4u);
    EXPECT_NEAR(DrawnArea(dl), 200 * 120, 0.5f);

    img->shadow = true;
    img->shadowSoftness = 10;
    img->shadowOffset = {0, -4};
    Build();
    EXPECT_EQ(dl.vertices.size(), 18u * 4u);
    // Shadow quads first, grown by the softness and moved down.
    float minY = 1e9f, maxY = -1e9f;
    // The first 36 vertices are the shadow's nine quads. Its red must be 0, whereas the panel's
    // own red is 0x30, so the check also proves which of the two was drawn first.
    for (size_t i = 0; i < 36; ++i) {
        minY = std::min(minY, 800 - dl.vertices[i].y);
        maxY = std::max(maxY, 800 - dl.vertices[i].y);
        EXPECT_EQ(dl.vertices[i].r, 0);
    }
    EXPECT_NEAR(minY, 100 - 10 - 4, 0.01f);
    EXPECT_NEAR(maxY, 220 + 10 - 4, 0.01f);
    // Vertex 36 begins the panel itself, recognised by its full blue.
    EXPECT_EQ(dl.vertices[36].b, 255);

    // The shapes texture: solid inside, clear at the very corner.
    const UITexture& t = UIShapesTexture();
    EXPECT_EQ(t.channels, 1);
    // One byte for each pixel, so row times width plus column finds the texel.
    EXPECT_EQ(t.pixels[32 * t.width + 32], 255);
    EXPECT_EQ(t.pixels[0], 0);
}

TEST_F(DrawTest, GradientShadesTopToBottom) {
    GameObject* o = Box("banner", {0, 0}, {100, 40});
    auto* g = o->AddComponent<UIGradient>();
    g->startColor = {1, 1, 0, 1};
    g->endColor = {1, 0, 0, 1};
    Build();
    ASSERT_EQ(dl.vertices.size(), 4u);
    for (const UIVertex& v : dl.vertices) {
        // The banner covers rows 760 to 800, so 780 is its middle. The two colours differ only in
        // green, which makes that channel enough to tell the ends apart.
        bool top = v.y < 780;
        EXPECT_EQ(v.g, top ? 255 : 0) << v.y;
    }
}

TEST_F(DrawTest, SteadyFramesReuseTheirBuffers) {
    for (int i = 0; i < 30; ++i) {
        GameObject* o = Box("b", {10.0f * i, 0}, {8, 8});
        // Every third box is rounded and takes the shapes texture, so the batches keep breaking
        // and the command buffer is exercised along with the vertices.
        if (i % 3 == 0) o->GetComponent<Image>()->cornerRadius = 3;
    }
    Build();
    // Two builds let the buffers reach their full size before their addresses and capacities are
    // recorded.
    Build();
    const UIVertex* v = dl.vertices.data();
    const uint32_t* ix = dl.indices.data();
    size_t vc = dl.vertices.capacity(), cc = dl.commands.capacity();
    for (int i = 0; i < 5; ++i) {
        Frame();
        Build();
        // An unchanged address and capacity mean that the vector did not reallocate, provided the
        // scene stays the same from frame to frame.
        EXPECT_EQ(dl.vertices.data(), v);
        EXPECT_EQ(dl.indices.data(), ix);
        EXPECT_EQ(dl.vertices.capacity(), vc);
        EXPECT_EQ(dl.commands.capacity(), cc);
    }
}

}  // namespace
}  // namespace td::test
