// Pixel tests: small known scenes drawn offscreen, checked with a tolerance.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenGL.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/ui/UIDrawList.h"

namespace td {
namespace {

// The frame is portrait, 64 wide and 96 high, so the centre is pixel (32, 48) and a swap of width
// and height shows up as a wrong picture.
constexpr int kW = 64, kH = 96;

// Channel bytes from 0 to 255, held as int so that differences may go negative without wrapping.
struct Pixel {
    int r, g, b, a;
};

::testing::AssertionResult Near(Pixel p, Color c, int tol = 6) {
    // The float colour is rounded to the nearest byte before comparing: 0.5 gives 127.5 + 0.5 =
    // 128, and 0.2 gives 51. Alpha takes no part in the comparison, so a wrong alpha does not fail
    // a test.
    const int r = static_cast<int>(c.r * 255 + 0.5f), g = static_cast<int>(c.g * 255 + 0.5f),
              b = static_cast<int>(c.b * 255 + 0.5f);
    if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not near (" << r
                                         << ", " << g << ", " << b << ")";
}

// The GL context, renderer and target are opened once and shared by the whole suite, while
// googletest builds a new fixture, and so a new engine and world, for each test. Whatever a test
// changes on the renderer or in RenderSettings therefore outlives its world and has to be put
// back.
class RendererGLTest : public ::testing::Test {
protected:
    // Static because the suite hooks run without a fixture object.
    static GLContext* context_;
    static Renderer* renderer_;
    static RenderTarget* target_;

    static void SetUpTestSuite() {
        // This local struct just carries the three pointers out. They stay in use after it leaves
        // scope, so its going away must not close anything; TearDownTestSuite rebuilds the struct
        // from the same pointers to call Close.
        OffscreenGL gl;
        gl.Open(kW, kH);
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

    // A failed assertion here makes googletest skip the test body, so the tests can use the
    // context and renderer without checking them again.
    void SetUp() override {
        ASSERT_TRUE(context_ && context_->isOpen()) << "no GLES 3.0 context (SDL_VIDEODRIVER=offscreen?)";
        ASSERT_TRUE(renderer_ && renderer_->ready());
        ASSERT_EQ(target_->width(), kW);
        // The settings are global, so they are reset both before and after a test. Fog goes off
        // after the reset, because it would tint the flat colours the tests compare; those about
        // fog turn it on themselves.
        RenderSettings::Reset();
        RenderSettings::Current().fog = false;
    }
    void TearDown() override {
        // A test may hand over the address of a local sprite source. The renderer lives on into
        // the next test, so the pointer is dropped here before it can dangle.
        renderer_->SetSpriteSource(nullptr);
        RenderSettings::Reset();
    }

    // Must be declared before world, because members are initialised in declaration order and the
    // reference comes from this object.
    Engine engine;
    World& world = engine.world();
    Renderer& renderer() { return *renderer_; }

    // A camera at the origin looking along +z, clearing to black.
    Camera* MakeCamera(Vec3 pos = {}, Vec3 euler = {}) {
        GameObject* o = world.CreateObject("MainCamera");
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        auto* cam = o->AddComponent<Camera>();
        cam->clearFlags = CameraClear::SolidColor;
        cam->backgroundColor = Color{0, 0, 0};
        cam->fieldOfView = 60;
        return cam;
    }
    // Every call builds a mesh of its own, so two boxes never share one even when they share a
    // material. Tests that count draw calls depend on this; the instancing test makes its shared
    // meshes by hand.
    MeshRenderer* MakeBox(Vec3 pos, Vec3 size, MaterialPtr mat, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject("Box", parent);
        o->transform().SetPosition(pos);
        return o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box(size)), std::move(mat));
    }
    // Unlit colours reach the frame without light or ambient applied, so a test can compare a
    // pixel with the very colour it passed in. The material is returned shared: changing it later
    // changes whatever holds it.
    static MaterialPtr Unlit(Color c, BlendMode blend = BlendMode::Opaque) {
        auto m = std::make_shared<Material>(c, blend);
        m->unlit = true;
        return m;
    }

    // Renders one frame of the world as it stands and does not advance the engine. Anything that
    // needs a tick, such as freeing destroyed objects or starting a particle system, needs
    // engine.Frame first. The renderer's stats describe the latest call, so read them before
    // drawing again.
    void Draw(const UIDrawList* ui = nullptr) {
        target_->Bind();
        renderer().BeginFrame(kW, kH);
        renderer().RenderWorld(world);
        if (ui) renderer().RenderUI(*ui);
    }
    // x, y from the top-left, like the screenshots.
    Pixel At(int x, int y) {
        uint8_t p[4];
        // The read counts rows from the bottom, so y is turned over: At(0, 0) reads row 95, the
        // top one.
        ReadPixel(x, kH - 1 - y, p);
        return {p[0], p[1], p[2], p[3]};
    }
    Pixel Centre() { return At(kW / 2, kH / 2); }
};

GLContext* RendererGLTest::context_ = nullptr;
Renderer* RendererGLTest::renderer_ = nullptr;
RenderTarget* RendererGLTest::target_ = nullptr;

TEST_F(RendererGLTest, ClearsToTheCameraColour) {
    Camera* cam = MakeCamera();
    // Red, green and blue are 51, 102 and 153, all different, so swapped channels would fail.
    cam->backgroundColor = Color::Hex(0x336699);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color::Hex(0x336699), 1));
    EXPECT_TRUE(Near(At(0, 0), Color::Hex(0x336699), 1));
}

TEST_F(RendererGLTest, WithoutACameraTheFrameIsTheHorizonColour) {
    // The horizon colour stands in as the clear colour when the world has no camera.
    RenderSettings::Current().skyHorizonColor = Color::Hex(0x80ff40);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color::Hex(0x80ff40), 1));
}

TEST_F(RendererGLTest, SkyGradientRunsFromHorizonUpToTheTop) {
    Camera* cam = MakeCamera({}, {-40, 0, 0});  // looking up, so the top of the frame is high sky
    cam->clearFlags = CameraClear::Sky;
    cam->fieldOfView = 70;
    RenderSettings::Current().skyTopColor = Color{0, 0, 1};
    RenderSettings::Current().skyHorizonColor = Color{1, 0.5f, 0};
    Draw();
    const Pixel top = At(kW / 2, 0), bottom = At(kW / 2, kH - 1);
    EXPECT_TRUE(Near(top, Color{0, 0, 1}, 12));
    // Rows count downward, so the bottom row looks nearest the horizon, where the sky colour has
    // much red; the top is pure blue with almost none.
    EXPECT_GT(bottom.r, top.r + 100);  // lower down: more of the horizon colour
    // Below the horizon (camera looking down) it is the horizon colour.
    world.Destroy(cam->gameObject());
    // Ends the frame so that the destroyed camera is freed and the one made next is the sole
    // camera in the world.
    engine.Frame(0.016);
    // A pitch of 60 points the centre of the view well below the horizon, where the gradient no
    // longer changes; hence the tight tolerance.
    MakeCamera({}, {60, 0, 0})->clearFlags = CameraClear::Sky;
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 0.5f, 0}, 2));
}

TEST_F(RendererGLTest, BoxInFrontShowsItsColourAtTheCentre) {
    MakeCamera();
    MakeBox({0, 0, 5}, {1, 1, 1}, Unlit(Color{1, 0, 0}));
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 0, 0}));
    // The corner must keep the black background. Without this check a box filling the whole frame,
    // or a wrong clear colour, would pass.
    EXPECT_TRUE(Near(At(1, 1), Color{0, 0, 0}));  // and not everywhere
    EXPECT_EQ(renderer().stats().drawCalls, 1);
}

TEST_F(RendererGLTest, NearerOpaqueWinsWhateverTheOrder) {
    MakeCamera();
    // Created middle, nearest, farthest. Neither "first drawn wins" nor "last drawn wins" gives
    // green, so the result has to come from the depth test.
    MakeBox({0, 0, 10}, {2, 2, 2}, Unlit(Color{0, 0, 1}));
    MakeBox({0, 0, 5}, {1, 1, 1}, Unlit(Color{0, 1, 0}));
    MakeBox({0, 0, 20}, {4, 4, 4}, Unlit(Color{1, 0, 0}));
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 1, 0}));
}

TEST_F(RendererGLTest, LitFaceTowardTheSunIsBrighterThanAShadedOne) {
    MakeCamera({0, 3, -3}, {45, 0, 0});  // sees the top and the front of the box
    GameObject* sun = world.CreateObject("Sun");
    // A light shines along its own forward axis, so a pitch of 90 makes it hit the top face square
    // on and run parallel to the front face, which is left with ambient light alone.
    sun->transform().SetEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>()->color = Color{1, 1, 1};
    RenderSettings::Current().ambientLight = Color{0.2f, 0.2f, 0.2f};
    MakeBox({0, 0, 0}, {2, 2, 2}, std::make_shared<Material>(Color{1, 1, 1}));
    Draw();
    // The top face is in the upper half of the box's image, the front below.
    int topY = -1, frontY = -1;
    // Walks down the middle column. The first row above 200 is the lit top face; after it, rows
    // between 20 and 100 belong to the front face, as ambient 0.2 gives 51. The lower limit of 20
    // keeps the black background out, and frontY ends as the lowest match.
    for (int y = 0; y < kH; ++y) {
        const Pixel p = At(kW / 2, y);
        if (p.r > 200 && topY < 0) topY = y;
        if (topY >= 0 && p.r > 20 && p.r < 100) frontY = y;
    }
    ASSERT_GE(topY, 0) << "no lit top face";
    // Both rows must exist before the next line samples frontY, which would otherwise be -1.
    ASSERT_GT(frontY, topY) << "no face in ambient light below the top";
    EXPECT_TRUE(Near(At(kW / 2, frontY), Color{0.2f, 0.2f, 0.2f}, 8));
}

TEST_F(RendererGLTest, BackFacesAreCulledUnlessTheMaterialSaysNot) {
    MakeCamera();
    GameObject* o = world.CreateObject("Card");
    o->transform().SetPosition({0, 0, 4});
    // The test keeps this pointer so that the cullBack change below reaches the material the
    // renderer component already holds.
    auto mat = Unlit(Color{1, 1, 0});
    o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Quad(2, 2)), mat);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 1, 0})) << "a quad facing the camera is drawn";
    // Half a turn of yaw keeps the card in the same place and shows its other side, so a black
    // centre can be blamed on culling and not on position.
    o->transform().SetEulerAngles({0, 180, 0});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 0})) << "its back is culled";
    mat->cullBack = false;
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 1, 0}));
}

TEST_F(RendererGLTest, FogTurnsFarGeometryIntoTheFogColour) {
    MakeCamera();
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color::Hex(0xffaa66);
    // Between these two distances the fog rises in a straight line: at distance 30 it is (30 - 20)
    // / (40 - 20) = 0.5.
    rs.fogStartDistance = 20;
    rs.fogEndDistance = 40;
    // The box is one unit deep, so its visible face is half a unit nearer than its position: 59.5
    // here, well past the end of the fog.
    MeshRenderer* box = MakeBox({0, 0, 60}, {20, 20, 1}, Unlit(Color{0, 0, 1}));
    Draw();
    EXPECT_TRUE(Near(Centre(), rs.fogColor, 3)) << "past the end: all fog";
    box->transform().SetPosition({0, 0, 10});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 1}, 3)) << "before the start: no fog";
    box->transform().SetPosition({0, 0, 30.5f});  // the face at 30: halfway
    Draw();
    // Half of blue (0, 0, 255) and half of the fog colour (255, 170, 102) gives about (128, 85,
    // 179).
    EXPECT_TRUE(Near(Centre(), Lerp(Color{0, 0, 1}, rs.fogColor, 0.5f), 8));
    // The box goes back to the distance where it was pure fog colour before, so the material flag
    // alone explains the change.
    box->material->fog = false;
    box->transform().SetPosition({0, 0, 60});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 1}, 3)) << "a material may stay out of the fog";
}

TEST_F(RendererGLTest, CullingMaskSkipsLayers) {
    Camera* cam = MakeCamera();
    const int night = world.NameToLayer("ZPL-Night");
    MeshRenderer* box = MakeBox({0, 0, 5}, {1, 1, 1}, Unlit(Color{1, 0, 0}));
    box->gameObject()->SetLayer(night);
    // The mask holds just the terrain layer, and the box sits on another one. The count of zero
    // draw calls below shows the box is left out before drawing rather than drawn and hidden.
    cam->cullingMask = world.GetMask({"ZPL-Terrain"});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 0}));
    EXPECT_EQ(renderer().stats().drawCalls, 0);
    // A layer number is a bit position in the mask, so adding a layer means setting that bit and
    // leaving the others alone.
    cam->cullingMask.bits |= 1u << night;
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 0, 0}));
}

TEST_F(RendererGLTest, HiddenDestroyedAndTemplateObjectsAreNotDrawn) {
    MakeCamera();
    // One way of hiding an object, applied between two draws with no engine frame in between, so
    // the renderer has to notice the new state on its own. The lambdas capture nothing, which lets
    // them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*hide)(World&, GameObject*);
    };
    const Case cases[] = {
        {"inactive", [](World&, GameObject* o) { o->SetActive(false); }},
        {"renderer off", [](World&, GameObject* o) { o->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"destroyed this frame", [](World& w, GameObject* o) { w.Destroy(o); }},
        {"template", [](World&, GameObject* o) { o->MarkPrefab(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer* box = MakeBox({0, 0, 5}, {1, 1, 1}, Unlit(Color{1, 0, 0}));
        Draw();
        // The box has to be visible first, otherwise a black centre after hiding it would prove
        // nothing.
        ASSERT_TRUE(Near(Centre(), Color{1, 0, 0}));
        c.hide(world, box->gameObject());
        Draw();
        EXPECT_TRUE(Near(Centre(), Color{0, 0, 0}));
        // For the "destroyed this frame" case this is a second Destroy of the same object. The
        // pointer still works because freeing waits for the end of the frame, which comes with the
        // next line and leaves an empty scene for the next case.
        world.Destroy(box->gameObject());
        engine.Frame(0.016);
    }
}

// The lowest row (from the top) with a red pixel in the middle column.
int LowestRedRow(const std::vector<uint8_t>& rgba) {
    // Stays -1 when no pixel matches, so callers check for that before they compare rows.
    int lowest = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Four bytes per pixel, rows packed from the top: x = 3, y = 2 starts at byte (2 * 64
            // + 3) * 4 = 524.
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
            // Green and blue must be low as well, so white or yellow does not count as red. Rows
            // are visited downward, so the last one written is the lowest.
            if (p[0] > 128 && p[1] < 64 && p[2] < 64) lowest = y;
        }
    return lowest;
}

TEST_F(RendererGLTest, BendMovesFarGeometryButNotNearGeometry) {
    MakeCamera({0, 2, 0}, {10, 0, 0});
    MeshRenderer* far = MakeBox({0, 0, 60}, {2, 2, 2}, Unlit(Color{1, 0, 0}));
    Draw();
    // The picture without a bend is the reference for the bent one. A larger row number means
    // lower on the screen.
    const int flat = LowestRedRow(ReadFramebuffer(kW, kH));
    ASSERT_GE(flat, 0) << "the far box is in view without a bend";

    // The second value bends vertically, negative for down, and the last is the bias, the distance
    // that stays straight. The box at 60 lies far beyond 10.
    RenderSettings::Current().bend = {0, -3, 0, 10};
    Draw();
    const int bent = LowestRedRow(ReadFramebuffer(kW, kH));
    ASSERT_GE(bent, 0) << "a bent box right under the horizon must not be culled";
    EXPECT_GT(bent, flat + 3) << "bending down moves the far box down the screen";

    // Sideways: positive x bend moves it right.
    RenderSettings::Current().bend = {2, 0, 0, 0};
    Draw();
    // Averages the columns of the red pixels. The box is centred on column 32 without a bend, so
    // an average above 35 means a real shift to the right. The count is asserted before it is used
    // as a divisor.
    int sumX = 0, n = 0;
    const auto px = ReadFramebuffer(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (px[(static_cast<size_t>(y) * kW + x) * 4] > 128) sumX += x, ++n;
    ASSERT_GT(n, 0);
    EXPECT_GT(sumX / n, kW / 2 + 3);

    // Within the bias the world stays straight.
    far->transform().SetPosition({0, 0, 8});
    // The box has moved, so a fresh straight picture is needed as the reference. It now spans z
    // from 7 to 9, inside the bias of 10.
    RenderSettings::Current().bend = {};
    Draw();
    const int nearFlat = LowestRedRow(ReadFramebuffer(kW, kH));
    RenderSettings::Current().bend = {0, -3, 0, 10};
    Draw();
    // Exact equality on purpose: within the bias not even one row may move.
    EXPECT_EQ(LowestRedRow(ReadFramebuffer(kW, kH)), nearFlat);
}

TEST_F(RendererGLTest, AlphaAndAdditiveBlending) {
    MakeCamera()->backgroundColor = Color{0, 0, 1};
    // Back faces are culled, so this thin box blends once: half white over blue is (0.5, 0.5, 1).
    // If front and back both blended, red and green would reach 0.75.
    MeshRenderer* quad = MakeBox({0, 0, 5}, {2, 2, 0.01f}, Unlit(Color{1, 1, 1, 0.5f}, BlendMode::Alpha));
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0.5f, 0.5f, 1}, 4));
    quad->material = Unlit(Color{1, 0, 0, 1}, BlendMode::Additive);
    Draw();
    // Additive blending leaves the background in place and adds to it: red (1, 0, 0) on blue (0,
    // 0, 1) gives (1, 0, 1).
    EXPECT_TRUE(Near(Centre(), Color{1, 0, 1}, 4));
}

TEST_F(RendererGLTest, TransparentDrawsBackToFrontOverOpaque) {
    MakeCamera();
    MakeBox({0, 0, 20}, {10, 10, 1}, Unlit(Color{0, 0, 1}));  // opaque wall behind
    // Two half-transparent panes: red near, green far. Back to front gives
    // 0.5 red over (0.5 green over blue) = (0.5, 0.25, 0.25).
    MakeBox({0, 0, 5}, {4, 4, 0.01f}, Unlit(Color{1, 0, 0, 0.5f}, BlendMode::Alpha));
    // The far pane is created after the near one, so creation order is the wrong order. Drawn that
    // way, green would land on top and give (0.25, 0.5, 0.25), which the check rejects.
    MakeBox({0, 0, 10}, {6, 6, 0.01f}, Unlit(Color{0, 1, 0, 0.5f}, BlendMode::Alpha));
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0.5f, 0.25f, 0.25f}, 5));
}

TEST_F(RendererGLTest, BlobShadowsDarkenTheGroundUnderCasters) {
    MakeCamera({0, 6, 0}, {90, 0, 0});  // straight down
    GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Plane(40, 40)), Unlit(Color{1, 1, 1}));
    Draw();
    // Fixes the unshaded ground at white, so later darkening can come just from shadows.
    ASSERT_TRUE(Near(Centre(), Color{1, 1, 1}));

    GameObject* blob = world.CreateObject("Shadow");
    auto* s = blob->AddComponent<BlobShadow>();
    s->opacity = 0.6f;
    s->size = 2;
    Draw();
    const Pixel centre = Centre(), edge = At(2, 2);
    // An opacity of 0.6 leaves 0.4 of white, about 102; the limit of 140 allows for the soft shape
    // of the blob.
    EXPECT_LT(centre.r, 140);  // about 1 - 0.6
    EXPECT_TRUE(Near(edge, Color{1, 1, 1}));
    // Switched off so that the readings below see the shadow of the box alone.
    blob->SetActive(false);

    // A caster's own shadow fades as it rises. The caster is see-through
    // so the camera above sees the ground right under it.
    MeshRenderer* runner = MakeBox({0, 0.5f, 0}, {1, 1, 1}, Unlit(Color{1, 1, 1, 0}, BlendMode::Alpha));
    runner->castsBlobShadow = true;
    RenderSettings::Current().shadowOpacity = 0.5f;
    // The shadow is gone once the caster is this far up. The three positions try it on the ground,
    // part of the way up, and at 9, where even the bottom of the box at 8.5 is above the limit.
    RenderSettings::Current().shadowFadeHeight = 8;
    Draw();
    const int onGround = Centre().r;
    runner->transform().SetPosition({0, 4.5f, 0});
    Draw();
    const int inAir = Centre().r;
    runner->transform().SetPosition({0, 9, 0});
    Draw();
    const int gone = Centre().r;
    // Half opacity on white is 128 on the ground. In the air the ground must be at least 40
    // lighter but not yet white, and past the fade height it has to be exactly 255.
    EXPECT_NEAR(onGround, 128, 12);
    EXPECT_GT(inAir, onGround + 40);
    EXPECT_LT(inAir, 250);
    EXPECT_EQ(gone, 255);
}

TEST_F(RendererGLTest, MeshChangesReachTheGpuOnlyWhenTheVersionMoves) {
    MakeCamera();
    MeshRenderer* box = MakeBox({0, 0, 5}, {1, 1, 1}, Unlit(Color{1, 1, 1}));
    // Changed before the first draw, so the first upload already carries the red and the count
    // stays at one.
    box->mesh->SetColor(Color{1, 0, 0});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 0, 0}));
    EXPECT_EQ(renderer().stats().uploads, 1);
    Draw();
    EXPECT_EQ(renderer().stats().uploads, 0) << "nothing changed: nothing uploaded";

    // Changed without telling: the old buffers stay (that is the contract).
    box->mesh->colors.assign(box->mesh->colors.size(), Color{0, 1, 0});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 0, 0}));
    // The renderer compares versions and not contents, so this call is what makes the new colours
    // show.
    box->mesh->MarkChanged();
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 1, 0}));
    EXPECT_EQ(renderer().stats().uploads, 1);

    // Growing the mesh reallocates its buffers.
    Mesh bigger = Mesh::Cylinder(0.5f, 1, 16, Color{0, 0, 1});
    // The arrays describe the same vertices and the indices point into them, so the whole set is
    // replaced before the single MarkChanged. A draw between these steps could pair new indices
    // with old vertices.
    box->mesh->positions = bigger.positions;
    box->mesh->normals = bigger.normals;
    box->mesh->colors = bigger.colors;
    box->mesh->uvs = bigger.uvs;
    box->mesh->indices = bigger.indices;
    box->mesh->MarkChanged();
    // Lowered by half of its height, which brings the middle of the cylinder onto the line of
    // sight.
    box->transform().SetPosition({0, -0.5f, 5});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 1}));
}

TEST_F(RendererGLTest, TexturesAreSampledAndUvZeroIsTheBottomLeft) {
    MakeCamera();
    auto tex = std::make_shared<Texture>(2, 2, 4);
    // Top row red, green; bottom row blue, white.
    tex->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Without filtering each texel shows as a solid quarter of the picture, so a sample 8 pixels
    // from the centre gets a pure colour.
    tex->linearFilter = false;
    auto mat = Unlit(Color{1, 1, 1});
    mat->texture = tex;
    GameObject* o = world.CreateObject("Picture");
    o->transform().SetPosition({0, 0, 3});
    o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Quad(4, 4)), mat);
    Draw();
    EXPECT_TRUE(Near(At(kW / 2 - 8, kH / 2 - 8), Color{1, 0, 0}));  // top-left
    EXPECT_TRUE(Near(At(kW / 2 + 8, kH / 2 - 8), Color{0, 1, 0}));  // top-right
    EXPECT_TRUE(Near(At(kW / 2 - 8, kH / 2 + 8), Color{0, 0, 1}));  // bottom-left
    // A 2 by 2 texture with four channels needs 16 bytes, so 3 cannot be uploaded. MarkChanged
    // still forces the renderer to look at it.
    tex->pixels.resize(3);  // broken: drawn on with the last good copy, not crashed
    tex->MarkChanged();
    Draw();
    EXPECT_TRUE(Near(At(kW / 2 - 8, kH / 2 - 8), Color{1, 0, 0}));
}

TEST_F(RendererGLTest, StaticBatchDrawsASegmentInOneCall) {
    MakeCamera({0, 5, -10}, {20, 0, 0});
    auto mat = std::make_shared<Material>(Color::Hex(0xe8a15a));
    GameObject* segment = world.CreateObject("Segment");
    for (int i = 0; i < 12; ++i) {
        // Three columns at x -5, 0 and 5, with z growing by 4 per box. The boxes are 3.6 deep, so
        // they do not touch along z.
        MeshRenderer* r = MakeBox({static_cast<float>(i % 3 - 1) * 5, 0, static_cast<float>(i) * 4}, {4, 0.4f, 3.6f},
                                  mat, &segment->transform());
        r->isStatic = true;
    }
    Draw();
    // The material is shared but the meshes are not, so each box costs one call until the batch
    // merges them.
    EXPECT_EQ(renderer().stats().drawCalls, 12);
    const std::vector<uint8_t> before = ReadFramebuffer(kW, kH);
    // The return value is the number of batches made; one shared material gives one. The reference
    // picture has to be read before this call, since it changes what the segment draws.
    ASSERT_EQ(StaticBatch::Combine(segment), 1);
    Draw();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    const std::vector<uint8_t> after = ReadFramebuffer(kW, kH);
    // Same picture, give or take rasterisation at shared edges.
    int differing = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        if (std::abs(before[i] - after[i]) > 8 || std::abs(before[i + 1] - after[i + 1]) > 8) ++differing;
    // One percent of the 6144 pixels is 61, so a missing or misplaced box shows while a few edge
    // pixels do not.
    EXPECT_LT(differing, kW * kH / 100);
}

// A street cut into slices and bands, with its stand-ins for a camera
// behind: the same picture as the pieces drawn one by one, from behind (in
// the fog and the bend, where the far stand-ins take over) and from the far
// end looking back, where the faces turned down the street must show.
TEST_F(RendererGLTest, ASlicedStreetDrawsTheSamePictureFromBothEnds) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color::Hex(0x99bbdd);
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 70;
    rs.bend.xBend = 0.4f;
    rs.bend.yBend = -0.3f;
    GameObject* street = world.CreateObject("Street");
    const MaterialPtr painted = Unlit(Color{1, 1, 1});
    for (int i = 0; i < 30; ++i) {
        const float z = static_cast<float>(i) * 3.0f;
        for (float x : {-4.0f, 0.0f, 4.0f}) {
            MeshRenderer* r = MakeBox({x, x == 0 ? -0.6f : 1.0f, z}, {x == 0 ? 3.0f : 1.5f, x == 0 ? 0.2f : 3.0f, 2.6f},
                                      nullptr, &street->transform());
            // Each face its own colour, the ones turned down the street red.
            Mesh& m = *r->mesh;
            m.colors.resize(m.positions.size());
            for (size_t v = 0; v < m.positions.size(); ++v) {
                const Vec3 n = m.normals[v];
                m.colors[v] =
                    n.z > 0.5f ? Color{1, 0, 0} : Color{0.2f + 0.3f * std::fabs(n.x), 0.4f + 0.5f * n.y, 0.6f};
            }
            m.MarkChanged();
            r->material = painted;
            r->isStatic = true;
        }
    }
    Camera* cam = MakeCamera({0, 3, -6}, {12, 0, 0});
    auto picture = [&] {
        Draw();
        return ReadFramebuffer(kW, kH);
    };
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) > 8 || std::abs(a[i + 1] - b[i + 1]) > 8 || std::abs(a[i + 2] - b[i + 2]) > 8)
                ++n;
        return n;
    };
    const std::vector<uint8_t> fromBehind = picture();
    const int piecesTriangles = renderer().stats().triangles;
    cam->transform().SetPosition({0, 3, 96});
    cam->transform().SetEulerAngles({12, 180, 0});
    const std::vector<uint8_t> lookingBack = picture();
    bool redShows = false;  // the faces turned down the street, seen from its end
    for (size_t i = 0; i < lookingBack.size(); i += 4)
        redShows = redShows || (lookingBack[i] > 60 && lookingBack[i + 1] < 40);
    EXPECT_TRUE(redShows);

    ASSERT_GT(StaticBatch::Combine(street, {10.0f, 2.0f}), 3);
    EXPECT_EQ(differing(picture(), lookingBack), 0);
    cam->transform().SetPosition({0, 3, -6});
    cam->transform().SetEulerAngles({12, 0, 0});
    EXPECT_EQ(differing(picture(), fromBehind), 0);
    EXPECT_LT(renderer().stats().triangles, piecesTriangles);
    EXPECT_LE(renderer().stats().triangles, 90 * 10) << "no face turned away is sent";
}

// A glow adds light and fades to nothing in the fog: wholly past the fog's
// end it is not drawn at all, while a solid thing there still shows as the
// fog's colour.
TEST_F(RendererGLTest, AGlowWhollyInTheFogIsNotDrawn) {
    MakeCamera();
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color::Hex(0xffaa66);
    rs.fogStartDistance = 20;
    rs.fogEndDistance = 40;
    MeshRenderer* glow = MakeBox({0, 0, 41}, {4, 4, 1}, Unlit(Color{0, 1, 0}, BlendMode::Additive));
    Draw();
    EXPECT_EQ(renderer().stats().drawCalls, 0);
    EXPECT_EQ(renderer().stats().fogged, 1);
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 0}, 1));
    glow->transform().SetPosition({0, 0, 30});  // its near face at 29.5: part fogged, drawn
    Draw();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_GT(Centre().g, 60);
    glow->material = Unlit(Color{0, 1, 0});
    glow->transform().SetPosition({0, 0, 41});
    Draw();
    EXPECT_EQ(renderer().stats().fogged, 0);
    EXPECT_TRUE(Near(Centre(), rs.fogColor, 3));
}

// Copies of one mesh with one material (a lane of coins, a street of
// lamps) go in one instanced call and look exactly as when drawn one by one:
// each copy's own placement, rotation and scale, its lighting, fog and the
// blending of transparent copies that follow each other back to front.
TEST_F(RendererGLTest, InstancedCopiesDrawTheSamePictureAsSeparateCalls) {
    MakeCamera({0, 2.5f, -2}, {18, 0, 0});
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->color = Color{1, 1, 1};
    RenderSettings& rs = RenderSettings::Current();
    rs.ambientLight = Color{0.25f, 0.25f, 0.3f};
    rs.fog = true;
    rs.fogColor = Color::Hex(0x99bbdd);
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 40;
    rs.bend.xBend = 0.2f;

    auto cube = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    auto coin = std::make_shared<Mesh>(Mesh::Cylinder(0.5f, 0.15f, 12, Color{1, 1, 1}));
    auto smooth = std::make_shared<Material>(Color::Hex(0xe8a15a));
    smooth->flat = false;  // normals from the mesh, through each copy's normal matrix
    auto flat = std::make_shared<Material>(Color::Hex(0x66cc88));
    auto gold = Unlit(Color::Hex(0xffd040));
    auto glass = Unlit(Color{0.3f, 0.6f, 1, 0.5f}, BlendMode::Alpha);
    // Takes the mesh and material as shared pointers, so copies really share them; that is what
    // lets the renderer group them.
    auto place = [&](const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos, Vec3 euler, Vec3 scale) {
        GameObject* o = world.CreateObject("Copy");
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshRenderer>(mesh, mat);
    };
    int separate = 0;
    for (int i = 0; i < 12; ++i, ++separate) {  // smooth-lit cubes, stretched and turned
        const float f = static_cast<float>(i);
        // Uneven scale together with rotation is the hard case for normals: the last cube is
        // stretched to 2.1 by 1 by 0.6, and transforming its normals like positions would light it
        // wrongly.
        place(cube, smooth, {(i % 3 - 1) * 1.6f, 0, 3 + f * 1.5f}, {f * 7, f * 23, 0}, {1 + 0.1f * f, 1, 0.6f});
    }
    for (int i = 0; i < 6; ++i, ++separate)  // flat-shaded cubes share the mesh, not the material
        place(cube, flat, {-3.5f, 1.5f, 5 + i * 3.0f}, {0, i * 15.0f, i * 10.0f}, {0.8f, 2, 0.8f});
    for (int i = 0; i < 10; ++i, ++separate)  // a line of coins
        place(coin, gold, {1.2f, 1.3f, 5 + i * 1.5f}, {90, i * 36.0f, 0}, {1, 1, 1});
    // z runs from 8 to 9.8, so the nearest pane is created first and has to be drawn last.
    for (int i = 0; i < 4; ++i, ++separate)  // panes that overlap, back to front
        place(cube, glass, {-0.3f + i * 0.25f, 2.4f, 8 + i * 0.6f}, {}, {1.2f, 1.2f, 0.05f});

    // The first picture is made with separate calls and serves as the reference. The flag goes
    // back on right after the draw, because the renderer is shared with later tests.
    renderer().instancing = false;
    Draw();
    renderer().instancing = true;
    // All 12 + 6 + 10 + 4 = 32 copies must be accounted for, either drawn or culled. The next
    // check makes sure that most were really drawn.
    EXPECT_EQ(renderer().stats().drawCalls + renderer().stats().culled, separate);
    EXPECT_GT(renderer().stats().drawCalls, 20);
    // Saved now because the next Draw replaces the stats. Equal triangle counts later show that
    // grouping neither lost nor doubled a copy.
    const int triangles = renderer().stats().triangles;
    const std::vector<uint8_t> one = ReadFramebuffer(kW, kH);
    Draw();
    const std::vector<uint8_t> batched = ReadFramebuffer(kW, kH);
    // Opaque: one call per mesh and material. The panes follow each other
    // back to front with nothing between them: one more.
    EXPECT_EQ(renderer().stats().drawCalls, 4);
    EXPECT_EQ(renderer().stats().triangles, triangles);
    ASSERT_EQ(one.size(), batched.size());
    int differing = 0, lit_ = 0;
    for (size_t i = 0; i < one.size(); i += 4) {
        bool differs = false;
        // A difference of up to 2 per channel is allowed for rounding; beyond that the pixel
        // counts once, however many channels differ.
        for (size_t c = 0; c < 3; ++c) differs |= std::abs(one[i + c] - batched[i + c]) > 2;
        differing += differs ? 1 : 0;
        // The background is black, so a pixel with any colour counts as covered. Two empty frames
        // would also match, and this count rules that out.
        lit_ += one[i] + one[i + 1] + one[i + 2] > 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit_, kW * kH / 5) << "the scene should fill a good part of the frame";
}

TEST_F(RendererGLTest, ObjectsOutsideTheViewAreCulled) {
    MakeCamera();
    MakeBox({0, 0, 5}, {1, 1, 1}, Unlit(Color{1, 0, 0}));
    MakeBox({0, 0, -5}, {1, 1, 1}, Unlit(Color{1, 0, 0}));    // behind
    MakeBox({50, 0, 5}, {1, 1, 1}, Unlit(Color{1, 0, 0}));    // far right
    MakeBox({0, 0, 5000}, {1, 1, 1}, Unlit(Color{1, 0, 0}));  // past the far plane
    Draw();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_EQ(renderer().stats().culled, 3);
}

TEST_F(RendererGLTest, CamerasDrawInDepthOrderAndKeepTheirMasks) {
    Camera* back = MakeCamera();
    back->depth = 0;
    Camera* front = MakeCamera();
    front->depth = 1;
    front->clearFlags = CameraClear::DepthOnly;
    const int hud = world.NameToLayer("Hud3D");
    back->cullingMask.bits &= ~(1u << hud);
    front->cullingMask = world.GetMask({"Hud3D"});
    MakeBox({0, 0, 10}, {20, 20, 1}, Unlit(Color{0, 0, 1}));                     // scenery, only the back camera
    MeshRenderer* icon = MakeBox({0, 0, 20}, {1, 1, 1}, Unlit(Color{1, 1, 0}));  // behind the wall...
    icon->gameObject()->SetLayer(hud);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 1, 0})) << "...but drawn by the later camera over a cleared depth";
    EXPECT_TRUE(Near(At(2, 2), Color{0, 0, 1}));
    EXPECT_EQ(renderer().stats().cameras, 2);
}

// A sprite source that returns a fixed list, whatever the world and camera are.
class OneSprite : public SpriteSource {
public:
    std::vector<SpriteQuad> quads;
    void CollectSprites(World&, const Camera&, std::vector<SpriteQuad>& out) override {
        // Appends to out and leaves what is already there in place.
        out.insert(out.end(), quads.begin(), quads.end());
    }
};

TEST_F(RendererGLTest, ParticlesAreSoftCameraFacingSprites) {
    MakeCamera({0, 0, 0}, {0, 30, 0});  // turned: the sprite must still face it
    OneSprite sprites;
    // Six units along the turned view direction, about (3, 0, 5.2), so the sprite lands on the
    // centre pixel.
    const Vec3 ahead = Quat::Euler({0, 30, 0}) * Vec3{0, 0, 6};
    // The near sprite comes first in the list. Drawn in list order, the blue one would cover it,
    // so the renderer has to sort.
    sprites.quads = {{ahead, 3, Color{1, 0.8f, 0, 1}}, {ahead * 2.0f, 3, Color{0, 0, 1, 1}}};  // the far one behind
    renderer().SetSpriteSource(&sprites);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{1, 0.8f, 0}, 6));
    EXPECT_EQ(renderer().stats().drawCalls, 1) << "all sprites in one call";
    // The rim fades out: a pixel near the sprite's edge is a blend with the background.
    const Pixel rim = At(kW / 2 + 12, kH / 2);
    EXPECT_GT(rim.r, 0);
    EXPECT_LT(rim.r, 250);
}

TEST_F(RendererGLTest, ParticleSystemsAreDrawnByDefaultAndRespectTheMask) {
    Camera* cam = MakeCamera();
    GameObject* fx = world.CreateObject("Sparks");
    fx->transform().SetPosition({0, 0, 5});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Nothing is emitted by itself; Emit places a known number. Zero speed and a point shape keep
    // the particles at the object, and a lifetime of 10 seconds outlasts the test.
    ps->playOnAwake = false;
    ps->shape.type = ParticleShapeType::Point;
    ps->startSpeed = MinMaxFloat{0};
    ps->startSize = MinMaxFloat{2};
    ps->startLifetime = MinMaxFloat{10};
    ps->startColor = MinMaxColor{Color{0, 1, 0, 1}};
    engine.Frame(0.016);  // started: live for the renderer
    // No sprite source is set in this test, so the particles must reach the frame through the
    // renderer's own default.
    ps->Emit(3);
    ASSERT_EQ(ps->particleCount(), 3);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 1, 0}, 6));
    const int layer = world.NameToLayer("Effects");
    fx->SetLayer(layer);
    cam->cullingMask.bits &= ~(1u << layer);
    Draw();
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 0}));
}

TEST_F(RendererGLTest, InterfaceDrawsOnTopWithClipAndAlphaTextures) {
    MakeCamera();
    MakeBox({0, 0, 5}, {10, 10, 1}, Unlit(Color{0, 0, 1}));
    UIDrawList ui;
    // Adds four corners clockwise from the top-left, with texture coordinates from 0 to 1, and two
    // triangles that share the diagonal 0-2. The indices are offset by the vertices already
    // present, and the result is where the six new indices start, ready for a command.
    auto quad = [&](float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        const auto base = static_cast<uint32_t>(ui.vertices.size());
        ui.vertices.push_back({x0, y0, 0, 0, r, g, b, a});
        ui.vertices.push_back({x1, y0, 1, 0, r, g, b, a});
        ui.vertices.push_back({x1, y1, 1, 1, r, g, b, a});
        ui.vertices.push_back({x0, y1, 0, 1, r, g, b, a});
        const auto start = static_cast<uint32_t>(ui.indices.size());
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
        return start;
    };
    // A green panel over the top-left quarter (y down from the top).
    uint32_t s = quad(0, 0, kW / 2.0f, kH / 2.0f, 0, 255, 0, 255);
    // Texture 0 draws plain vertex colours, and a clip of zero size means no clipping.
    ui.commands.push_back({0, s, 6, 0, 0, 0, 0});
    // A full-screen white quad with an alpha-only texture, clipped to the
    // bottom-right quarter: left column of the texture opaque, right clear.
    UITexture glyphs{42, 2, 1, 1, {255, 0}, 1};
    // The list keeps a pointer, so glyphs must live through the draws, and the later edits to it
    // are seen without adding it again.
    ui.textures.push_back(&glyphs);
    s = quad(0, 0, kW, kH, 255, 255, 255, 255);
    // The clip is x, y, width and height: columns from 32 and rows from 48.
    ui.commands.push_back({42, s, 6, kW / 2, kH / 2, kW / 2, kH / 2});
    Draw(&ui);
    EXPECT_TRUE(Near(At(4, 4), Color{0, 1, 0}));
    EXPECT_TRUE(Near(At(kW - 4, 4), Color{0, 0, 1})) << "top-right untouched";
    EXPECT_TRUE(Near(At(4, kH - 4), Color{0, 0, 1})) << "outside the clip";
    EXPECT_TRUE(Near(At(kW - 4, kH - 4), Color{0, 0, 1})) << "the clear texel lets the scene through";
    // The opaque texel covers the left half of the screen, but only inside the clip.
    EXPECT_TRUE(Near(At(kW / 2 - 2, kH - 4), Color{0, 0, 1}));
    // Linear filtering blends at the texel border; well left of it is white.
    ui.commands.back().clipX = 0;
    // Just the columns are widened. The clip still starts at row 48, so the green panel in the
    // upper half stays uncovered.
    ui.commands.back().clipW = kW;
    Draw(&ui);
    // Each of the two texels spans 32 columns, with the first one centred at 16. Column 2 lies
    // left of that centre, so it takes no share of the clear texel.
    EXPECT_TRUE(Near(At(2, kH - 4), Color{1, 1, 1}, 10));

    // A new version of the texture is uploaded again.
    glyphs.pixels = {0, 255};
    // The version moves together with the pixels; it tells the renderer to replace the copy it
    // uploaded earlier.
    glyphs.version = 2;
    Draw(&ui);
    EXPECT_TRUE(Near(At(2, kH - 4), Color{0, 0, 1}, 10));
    EXPECT_TRUE(Near(At(kW - 2, kH - 4), Color{1, 1, 1}, 10));

    // A command past the end of the indices is skipped, not drawn from garbage.
    ui.commands.push_back({0, 1000, 6, 0, 0, 0, 0});
    // The list holds 12 indices, so a start of 1000 is out of range. The commands before it must
    // still be drawn.
    Draw(&ui);
    EXPECT_TRUE(Near(At(4, 4), Color{0, 1, 0}));
}

TEST_F(RendererGLTest, ScreenshotWritesAReadablePng) {
    MakeCamera()->backgroundColor = Color{1, 0.5f, 0};
    MakeBox({0, 1.2f, 5}, {1, 1, 1}, Unlit(Color{0, 0, 1}));  // in the upper half
    Draw();
    const auto path = std::filesystem::temp_directory_path() / "td_render_shot.png";
    ASSERT_TRUE(WritePng(path.string(), kW, kH, ReadFramebuffer(kW, kH)));

    png_image image{};
    // libpng wants the struct zeroed and the version set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
    EXPECT_EQ(image.width, static_cast<unsigned>(kW));
    EXPECT_EQ(image.height, static_cast<unsigned>(kH));
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 64 * 96 * 4 = 24576 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    std::filesystem::remove(path);
    // Top row first: the box is above the middle in the file too.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * kW + x) * 4]; };
    // Blue is 0 in the orange background and 255 in the box; red is the other way round. A file
    // written upside down would fail both lines.
    EXPECT_EQ(at(kW / 2, kH / 2 - 14)[2], 255);
    EXPECT_EQ(at(kW / 2, kH / 2 + 14)[0], 255);
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", kW, kH, ReadFramebuffer(kW, kH)));
    // Three bytes are far short of the 24576 that the size calls for, so the write is refused.
    EXPECT_FALSE(WritePng(path.string(), kW, kH, {1, 2, 3}));
}

}  // namespace
}  // namespace td
