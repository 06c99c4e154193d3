// Filled images as the GLES renderer puts them on screen: laid out by the
// interface system, drawn over a black frame, checked by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/loop/Engine.h"
#include "engine/render/OffscreenGL.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace td {
namespace {

// Draws a filled image through the real renderer into an offscreen target and judges the result by
// its pixels. The GL context, renderer and target are opened once and shared by the suite, while
// each test gets its own engine, interface system and red image stretched over the canvas. A test
// sets the fill fields, calls Draw, which runs from layout to reading the pixels back, and then
// asks Red or RedFraction about that last picture. Canvas, screen and target all measure kSide, so
// one canvas unit is one pixel.
constexpr int kSide = 100;

class FilledImageGLTest : public ::testing::Test {
protected:
    static GLContext* context_;
    static Renderer* renderer_;
    static RenderTarget* target_;

    static void SetUpTestSuite() {
        // The local object only carries the pointers out; the statics hold them until
        // TearDownTestSuite puts them together again to close them.
        OffscreenGL gl;
        gl.Open(kSide, kSide);
        context_ = gl.context;
        renderer_ = gl.renderer;
        target_ = gl.target;
    }
    static void TearDownTestSuite() {
        OffscreenGL{context_, renderer_, target_}.Close();
        context_ = nullptr;
        renderer_ = nullptr;
        target_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure here skips the test body, so Draw does not run without a context, but
        // TearDown still runs.
        ASSERT_TRUE(context_ && context_->isOpen()) << "no GLES 3.0 context (SDL_VIDEODRIVER=offscreen?)";
        ASSERT_TRUE(renderer_ && renderer_->ready());
        // No camera: the frame clears to the horizon colour, black here.
        RenderSettings::Reset();
        RenderSettings::Current().skyHorizonColor = Color{0, 0, 0};
        engine.input().SetScreenSize(kSide, kSide);
        GameObject* canvas = engine.world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {kSide, kSide};
        GameObject* o = engine.world().CreateObject("Fill", &canvas->transform());
        o->AddComponent<UIRect>()->SetStretch();
        image = o->AddComponent<Image>();
        image->type = ImageType::Filled;
        image->color = Color{1, 0, 0};
    }
    void TearDown() override {
        // The interface system refers to the engine, so it goes first. The render settings are
        // global and are reset so that the black horizon does not reach other tests.
        ui.reset();
        RenderSettings::Reset();
    }

    // The order matters: Frame lays the image out, the draw list is built from that layout, and
    // the interface is drawn after the world pass so that it lands on top of the cleared frame.
    // Pixels are read last, while the target is still bound.
    void Draw() {
        engine.Frame(1.0 / 60);
        ui->BuildDrawList(list);
        target_->Bind();
        renderer_->BeginFrame(kSide, kSide);
        renderer_->RenderWorld(engine.world());
        renderer_->RenderUI(list);
        pixels = ReadFramebuffer(kSide, kSide);
    }
    // x, y from the top left, as on a screenshot (ReadFramebuffer gives the top row first).
    bool Red(int x, int y) const {
        // Four bytes per pixel, row after row: (2, 50) starts at (50 * 100 + 2) * 4 = 20008.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
        return p[0] > 128 && p[1] < 64 && p[2] < 64;
    }
    float RedFraction() const {
        int n = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) n += Red(x, y) ? 1 : 0;
        return static_cast<float>(n) / (kSide * kSide);
    }

    Engine engine;
    // Declared after engine, because it is built from it and must be destroyed before it.
    std::unique_ptr<UISystem> ui = std::make_unique<UISystem>(engine);
    Image* image = nullptr;
    UIDrawList list;
    std::vector<uint8_t> pixels;
};

GLContext* FilledImageGLTest::context_ = nullptr;
Renderer* FilledImageGLTest::renderer_ = nullptr;
RenderTarget* FilledImageGLTest::target_ = nullptr;

struct Spot {
    int x, y;
};

TEST_F(FilledImageGLTest, EachFillCoversItsShareFromItsOrigin) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        float amount;
        float fraction;  // of the frame that turns red
        std::vector<Spot> filled, empty;
    };
    // A radial fill sweeps angles of the rect squashed to a square: 30% of
    // the turn from the top covers a little less than 30% of the area.
    const float radial = 0.25f + 0.125f * std::tan(18 * kDeg2Rad);
    // 30% of a turn is 108 degrees: a full quarter of the square, 0.25, plus 18 degrees more.
    // Those cut a triangle with legs 0.5 and 0.5 * tan 18 from the next quarter, so the total is
    // about 0.291. At x 95 the cut lies near y 65, between the spots at 52 and 72. Straight fills
    // end at pixel 30 or 70, with spots 3 pixels to either side.
    const Case cases[] = {
        {"30% from the left", FillMethod::Horizontal, kFillLeft, 0.3f, 0.3f, {{2, 50}, {27, 50}}, {{33, 50}, {97, 50}}},
        {"30% from the right",
         FillMethod::Horizontal,
         kFillRight,
         0.3f,
         0.3f,
         {{97, 50}, {72, 50}},
         {{67, 50}, {2, 50}}},
        {"30% from the bottom",
         FillMethod::Vertical,
         kFillBottom,
         0.3f,
         0.3f,
         {{50, 97}, {50, 72}},
         {{50, 67}, {50, 2}}},
        {"30% from the top", FillMethod::Vertical, kFillTop, 0.3f, 0.3f, {{50, 2}, {50, 27}}, {{50, 33}, {50, 97}}},
        {"30% of a turn clockwise from the top",
         FillMethod::Radial360,
         kRadialTop,
         0.3f,
         radial,
         {{55, 5}, {95, 45}, {95, 52}},
         {{45, 5}, {95, 72}, {50, 95}, {5, 50}}},
        {"nothing at 0", FillMethod::Horizontal, kFillLeft, 0.0f, 0.0f, {}, {{2, 50}, {50, 50}}},
        {"everything at 1", FillMethod::Radial360, kRadialBottom, 1.0f, 1.0f, {{2, 2}, {97, 97}, {50, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same image is used throughout, so each case sets all three fields. fillClockwise
        // keeps its default, which the clockwise case relies on.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        Draw();
        // The tolerance is 150 of the 10000 pixels, or one and a half columns of a straight fill.
        EXPECT_NEAR(RedFraction(), c.fraction, 0.015f);
        for (Spot s : c.filled) EXPECT_TRUE(Red(s.x, s.y)) << "filled at " << s.x << ", " << s.y;
        for (Spot s : c.empty) EXPECT_FALSE(Red(s.x, s.y)) << "empty at " << s.x << ", " << s.y;
    }
}

TEST_F(FilledImageGLTest, CounterClockwiseSweepsTheOtherWay) {
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = kRadialTop;
    image->fillAmount = 0.3f;
    image->fillClockwise = false;
    Draw();
    // The mirror image of the clockwise case, where (95, 45) is filled: 108 degrees to the left of
    // the top take in (5, 45) instead.
    EXPECT_TRUE(Red(5, 45)) << "upper left";
    EXPECT_FALSE(Red(95, 45)) << "upper right";
}

}  // namespace
}  // namespace td
