// The small components that dress the world: the shadow that stays on the
// ground under a jumping character, props turning by physics steps, and
// one-shot effects that remove themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "world/AutoDisableMe.h"
#include "world/ChangeHeightFog.h"
#include "world/ChangeLightFence.h"
#include "world/CurvedController.h"
#include "world/DestroyParticle.h"
#include "world/DisableMe.h"
#include "world/RotateParticleSpeed.h"
#include "world/RotateQuads.h"
#include "world/RotateSkyBox.h"
#include "world/RotateZModels.h"
#include "world/ShadowFixed.h"

namespace td::test {
namespace {

// The same turn (q and -q are one rotation).
bool Same(Quat a, Quat b) { return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999f; }

// Base for the tests that need a running engine. Each test gets a new Engine, while Modules is
// global state that outlives it, so it is reset both before and after every test.
struct WorldEffectsTest : ::testing::Test {
    Engine engine;
    // Bound to the engine's own world, so it must stay declared after engine: members are
    // initialised in order of declaration.
    World& world = engine.world();

    void SetUp() override { Modules::ResetToDefaults(); }
    void TearDown() override { Modules::ResetToDefaults(); }
    // Steps the engine by hand. At the default 0.02 s, 50 frames make one second, which the frame
    // counts in these tests rely on.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

// Scene for the shadow tests: a ground box, a runner with a ray probe, a shadow template, and the
// page object the shadow is made under.
struct ShadowTest : WorldEffectsTest {
    GameObject* page = nullptr;
    GameObject* runner = nullptr;
    GameObject* templ = nullptr;
    ShadowFixed* shadow = nullptr;
    int groundLayer = 0;

    void SetUp() override {
        // The base reset must come first; run later, it would wipe the page and the game status
        // stored in Modules below.
        WorldEffectsTest::SetUp();
        groundLayer = world.NameToLayer("ZPL-Terrain");
        GameObject* ground = world.CreateObject("Ground");
        ground->SetLayer(groundLayer);
        // The box is 1 high and centred at -0.5, so its top face lies at y 0. Being 30 wide, it
        // reaches from -15 to 15 in x and z.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {30, 1, 30};
        // A box on another layer the shadow must not lie on.
        GameObject* other = world.CreateObject("Sign");
        other->transform().SetPosition({0, 6, 0});
        other->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};

        page = world.CreateObject("MainGame");
        Modules::containMainGame = page;
        templ = world.CreateObject("FakeShadow");
        templ->AddComponent<BlobShadow>();
        templ->MarkPrefab(true);
        runner = world.CreateObject("Runner");
        runner->transform().SetPosition({0, 0, 0});
        GameObject* probe = world.CreateObject("Probe", &runner->transform());
        // A child of the runner, so it moves along with it. One unit up, it starts above the
        // ground's top even when the runner stands at y 0.
        probe->transform().SetLocalPosition({0, 1, 0});
        shadow = runner->AddComponent<ShadowFixed>();
        shadow->fakeShadow = templ;
        shadow->pointRaycast = probe;
        // The mask holds one bit per layer, not the layer's number: layer 8, for example, would
        // become 1 << 8 = 256.
        shadow->colliderAllow = LayerMask{1u << static_cast<unsigned>(groundLayer)};
        Modules::statusGame = StatusGame::play;
    }
    // Looks the handle up anew at each call. The result is null before the shadow is made and
    // again after it is removed, so tests assert on it before using it.
    GameObject* Shadow() const { return shadow->shadowShow.Get(); }
};

TEST_F(ShadowTest, LiesOnTheGroundUnderTheCharacterWhateverItsHeight) {
    Frames(1);
    ASSERT_NE(Shadow(), nullptr);
    EXPECT_EQ(Shadow()->transform().parent(), &page->transform()) << "made under the page";
    EXPECT_NE(Shadow()->GetComponent<BlobShadow>(), nullptr);
    // All three places are inside the ground's 15 unit reach, at heights 0, 3 and 9. The shadow's
    // x and z must follow the runner while its y stays the same.
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{5, 3, 0}, Vec3{-5, 9, 2}}) {
        runner->transform().SetPosition(at);
        Frames(1);
        EXPECT_TRUE(Shadow()->activeSelf());
        const Vec3 p = Shadow()->transform().position();
        EXPECT_FLOAT_EQ(p.x, at.x);
        EXPECT_FLOAT_EQ(p.z, at.z);
        EXPECT_FLOAT_EQ(p.y, ShadowFixed::kLift) << "on the ground, not under the sign at y 6";
    }
    const GameObject* first = Shadow();
    Frames(3);
    EXPECT_EQ(Shadow(), first) << "made once";
}

TEST_F(ShadowTest, HidesOverTheVoidAndOnTheBonusRoadsWayInAndShowsAgain) {
    Frames(1);
    ASSERT_NE(Shadow(), nullptr);
    runner->transform().SetPosition({40, 0, 0});  // past the ground's edge
    Frames(1);
    EXPECT_FALSE(Shadow()->activeSelf());
    runner->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(Shadow()->activeSelf());
    // The runner is back over solid ground here, so only the change of status can hide the shadow.
    Modules::statusGame = StatusGame::bonusEffect;
    Frames(1);
    EXPECT_FALSE(Shadow()->activeSelf());
    Modules::statusGame = StatusGame::play;
    Frames(1);
    EXPECT_TRUE(Shadow()->activeSelf());
}

TEST_F(ShadowTest, WaitsWhileItsPageIsHiddenAndGoesWithRemoveShadow) {
    // Hidden before the first frame, so the shadow has had no chance to be made yet.
    page->SetActive(false);
    Frames(2);
    EXPECT_EQ(Shadow(), nullptr);
    page->SetActive(true);
    Frames(1);
    ASSERT_NE(Shadow(), nullptr);
    // SetActiveShadow and RemoveShadow are both checked without a frame in between: they must act
    // at once, not at the next update.
    shadow->SetActiveShadow(false);
    EXPECT_FALSE(Shadow()->activeSelf());
    shadow->RemoveShadow();
    EXPECT_EQ(Shadow(), nullptr);
    shadow->SetActiveShadow(true);  // nothing to show: no effect, no crash
    // Destroying the character takes its shadow along.
    Frames(1);
    // The frame just run has made a new shadow in place of the removed one; RemoveShadow does not
    // stop later frames from making another.
    GameObject* made = Shadow();
    ASSERT_NE(made, nullptr);
    // A raw pointer could not tell that the object is gone. The handle answers null once it has
    // been destroyed.
    ObjectHandle handle = made;
    world.Destroy(runner);
    Frames(1);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(WorldEffectsTest, PropsTurnByPhysicsStepsAndTheTurntableGoesBackToRest) {
    // 100 degrees per second whatever the frame rate: 1 s of frames.
    for (double fps : {30.0, 60.0, 144.0}) {
        // A separate engine for each rate, so every prop starts unturned and gets exactly one
        // second of frames: 30, 60 or 144 of them.
        Engine e;
        GameObject* quad = e.world().CreateObject("Glow");
        quad->AddComponent<RotateQuads>();
        for (int i = 0; i < static_cast<int>(fps); ++i) e.Frame(1.0 / fps);
        // The margin leaves room for one step more or less at the end of the second: at 100
        // degrees per second, a step of 0.02 s turns 2 degrees.
        EXPECT_NEAR(quad->transform().localEulerAngles().z, 100.0f, 2.1f) << fps << " fps";
    }
    GameObject* model = world.CreateObject("Board");
    auto* turn = model->AddComponent<RotateZModels>();
    turn->originAngle = {50, -215, -10};
    model->transform().SetLocalEulerAngles(turn->originAngle);
    // Kept as a quaternion because Euler angles are not unique: -215 and 145 degrees are the same
    // turn, so comparing angles could fail on an equal pose.
    const Quat rest = model->transform().localRotation();
    Frames(10);
    EXPECT_TRUE(Same(model->transform().localRotation(), rest)) << "still until started";
    turn->StartRotate();
    Frames(10);
    EXPECT_FALSE(Same(model->transform().localRotation(), rest));
    turn->StopRotate();
    // No frame runs after StopRotate, so the call itself must restore the rest pose. The five
    // frames after this show that the turning has ended too.
    EXPECT_TRUE(Same(model->transform().localRotation(), rest));
    Frames(5);
    EXPECT_TRUE(Same(model->transform().localRotation(), rest));
}

TEST_F(WorldEffectsTest, OneShotEffectPlaysItsSoundAndGoesAfterItsParticlesPlusExtra) {
    GameObject* sounds = world.CreateObject("Sounds");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(sounds->AddComponent<AudioSource>());
        // Effects play through this shared list. The check below accepts the clip on any of the
        // three sources, so it does not depend on which one is picked.
        Modules::audioSource.push_back(sources.back());
    }
    auto clip = [](const char* name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        // Silent, but long enough to be still playing when it is checked one frame later.
        c->samples.assign(44100, 0.0f);
        return AudioClipRef(c);
    };
    // One row per way of ending. The expected time is the particles' duration plus timeMore, 1.0 +
    // 0.5 = 1.5 s. Without particles timeMore counts alone, and a negative timeMore keeps the
    // effect.
    struct Case {
        const char* name;
        float timeMore;
        float duration;  // of its particles; < 0: none
        double gone;     // seconds until removed; < 0: never
    };
    const Case cases[] = {
        {"particles then extra", 0.5f, 1.0f, 1.5},
        {"no particles", 0.3f, -1, 0.3},
        {"kept for good", -1, 1.0f, -1},
    };
    for (const Case& c : cases) {
        GameObject* fx = world.CreateObject("Effect");
        if (c.duration >= 0) fx->AddComponent<ParticleSystem>()->duration = c.duration;
        auto* d = fx->AddComponent<DestroyParticle>();
        d->timeMore = c.timeMore;
        d->listSound = {clip("Crash")};
        // The effect deletes itself, so its life is followed through a handle. The pointer d is
        // used only in the checks before the removal is due.
        ObjectHandle h = fx;
        Frames(1);
        EXPECT_EQ(d->sound, d->listSound[0]) << c.name << ": drawn from the list";
        bool played = false;
        for (AudioSource* s : sources) played = played || (s->clip == d->listSound[0] && s->isPlaying());
        EXPECT_TRUE(played) << c.name;
        const double until = c.gone < 0 ? 5.0 : c.gone;
        // Brackets the moment of removal. For 1.5 s, or 75 frames, this runs 72 after the first
        // one, so the effect must still exist at 73 frames (1.46 s). Five more reach 78 (1.56 s),
        // when it must be gone.
        Frames(static_cast<int>(until / 0.02) - 3);
        EXPECT_NE(h.Get(), nullptr) << c.name << ": too early";
        Frames(5);
        EXPECT_EQ(h.Get() == nullptr, c.gone >= 0) << c.name;
        for (AudioSource* s : sources) s->Stop();
        // Only the effect that is kept for good is still here and needs removing by hand.
        if (h.Get()) world.Destroy(h);
    }
}

struct CurvedTest : WorldEffectsTest {
    GameObject* bendObject = nullptr;
    CurvedWorld* bend = nullptr;
    CurvedController* curve = nullptr;

    // Not part of SetUp, because the tests set the game status or the curve setting before the
    // controller exists.
    void Make() {
        bendObject = world.CreateObject("CurvedWorld");
        bend = bendObject->AddComponent<CurvedWorld>();
        curve = bendObject->AddComponent<CurvedController>();
        // The first four values are the middles and the last four the reach to either side, in the
        // order x bend, y bend, x bias, y bias. So x bend runs 0.5 ± 0.3, from 0.2 to 0.8, and x
        // bias 20 ± 4, from 16 to 24.
        curve->SetLimits({0.5f, -0.8f, 20, 12}, {0.3f, 0.2f, 4, 2});
        bend->xBend = 0.5f;
        bend->yBend = -0.8f;
        bend->xBias = 20;
        bend->yBias = 12;
        curve->speedXBias = curve->speedYBias = {-0.5f, 0.5f};
    }
};

TEST_F(CurvedTest, WandersWithinItsLimitsOnlyWhileRunningAndWaitsAtEachLimit) {
    Modules::statusGame = StatusGame::menu;
    Make();
    Frames(50);
    EXPECT_EQ(bend->xBend, 0.5f) << "the bend holds still in the menu";
    Modules::statusGame = StatusGame::play;
    // Both start outside the possible range, on the wrong side, so the first frame replaces them.
    float minX = 10, maxX = -10;
    int waits = 0;
    float last = bend->xBend;
    // 3000 frames are 60 s of play, time enough for the bend to reach both ends. The ASSERTs stop
    // at the first bad frame instead of reporting thousands.
    for (int i = 0; i < 3000; ++i) {
        Frames(1);
        ASSERT_GE(bend->xBend, 0.2f - 1e-5f);
        ASSERT_LE(bend->xBend, 0.8f + 1e-5f);
        ASSERT_GE(bend->yBend, -1.0f - 1e-5f);
        ASSERT_LE(bend->yBend, -0.6f + 1e-5f);
        ASSERT_GE(bend->xBias, 16 - 1e-4f);
        ASSERT_LE(bend->xBias, 24 + 1e-4f);
        // One step never moves it more than the speed range allows.
        ASSERT_LE(std::fabs(bend->xBend - last), 0.01f * Modules::speedGame + 1e-6f);
        const bool atLimit = std::fabs(bend->xBend - 0.8f) < 1e-6f || std::fabs(bend->xBend - 0.2f) < 1e-6f;
        // Exact equality is meant here: a wait leaves the value untouched, so it equals the last
        // frame's bit for bit.
        if (atLimit && bend->xBend == last) ++waits;
        last = bend->xBend;
        minX = std::min(minX, bend->xBend);
        maxX = std::max(maxX, bend->xBend);
    }
    EXPECT_NEAR(maxX, 0.8f, 1e-5f) << "reaches its maximum";
    EXPECT_NEAR(minX, 0.2f, 1e-5f) << "and its minimum";
    EXPECT_GT(waits, 0) << "a value at a limit waits a step for a new draw";
}

TEST_F(CurvedTest, WithTheSettingOffTheBendIsHiddenAndNeverChanges) {
    Modules::curvedWorld = 0;
    Modules::statusGame = StatusGame::play;
    Make();
    Frames(200);
    EXPECT_FALSE(bendObject->activeSelf());
    EXPECT_EQ(bend->xBend, 0.5f);
    EXPECT_EQ(bend->yBias, 12);
    // The bend component keeps its values, yet the settings used for drawing must be flat, so the
    // world is shown straight.
    EXPECT_TRUE(RenderSettings::Current().bend.IsFlat());
}

TEST_F(WorldEffectsTest, BalloonFogClosesInAndTheCityFadesAsTheRunnerRises) {
    GameObject* runner = world.CreateObject("Runner");
    Modules::mainCharacter = runner;
    GameObject* cam = world.CreateObject("Camera");
    auto* fog = cam->AddComponent<ChangeHeightFog>();
    fog->matBGFakeCity = std::make_shared<Material>();
    RenderSettings& rs = RenderSettings::Current();
    struct Case {
        float height;
        StatusGame status;
        float start, end, alpha;
    };
    // The flying rows fit a factor of 1 - height / 50. At 25 it is 0.5, which halves 70, 130 and 1
    // to 35, 65 and 0.5. At 50 it is 0, but the fog's end stops at 30, and greater heights change
    // nothing more.
    const Case cases[] = {
        {0, StatusGame::flyScene, 70, 130, 1}, {25, StatusGame::flyScene, 35, 65, 0.5f},
        {50, StatusGame::flyScene, 0, 30, 0},  {100, StatusGame::flyScene, 0, 30, 0},
        {25, StatusGame::play, 11, 22, 0.3f},  // not flying: left as it was
    };
    for (const Case& c : cases) {
        // Values no flying row expects, set anew for each row. A row cannot pass on what the
        // previous one left, and the row that is not flying must find them unchanged.
        rs.fogStartDistance = 11;
        rs.fogEndDistance = 22;
        fog->matBGFakeCity->color.a = 0.3f;
        Modules::statusGame = c.status;
        runner->transform().SetPosition({0, c.height, 0});
        Frames(1);
        EXPECT_NEAR(rs.fogStartDistance, c.start, 1e-4f) << c.height;
        EXPECT_NEAR(rs.fogEndDistance, c.end, 1e-4f) << c.height;
        EXPECT_NEAR(fog->matBGFakeCity->color.a, c.alpha, 1e-5f) << c.height;
    }
    fog->ResetValue();
    EXPECT_EQ(rs.fogStartDistance, 70);
    EXPECT_EQ(rs.fogEndDistance, 130);
    EXPECT_EQ(fog->matBGFakeCity->color.a, 1);
    // The render settings are shared beyond this test and TearDown resets only Modules, so the fog
    // has to be put back here.
    RenderSettings::Reset();
}

TEST_F(WorldEffectsTest, TheSkyTurnsWithGameTimeExceptAtTheLowEffectLevel) {
    for (int level : {0, 1, 2}) {
        Modules::reducedEffect = level;
        GameObject* o = world.CreateObject("Sky");
        auto* sky = o->AddComponent<RotateSkyBox>();
        // A new material each time, so that at level 2 a missing _Rotation proves it was never
        // written, not merely left unchanged.
        sky->myMatSky = std::make_shared<Material>();
        sky->speed = 2;
        Frames(50);
        if (level <= 1)
            EXPECT_NEAR(sky->myMatSky->GetFloat("_Rotation"), Time::time() * 2, 1e-3f) << level;
        else
            EXPECT_FALSE(sky->myMatSky->HasFloat("_Rotation")) << "low effects: the sky stands";
        world.Destroy(o);
    }
}

TEST(RotateParticleSpeedTest, LeansByTheScreensShape) {
    struct Case {
        float w, h, yaw;
    };
    // Only which side is longer counts, not by how much: both tall screens give -135. A square
    // screen goes with the wide ones.
    const Case cases[] = {{480, 800, -135}, {1080, 2400, -135}, {800, 480, -110}, {800, 800, -110}, {2400, 1080, -110}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(RotateParticleSpeed::YawFor(c.w, c.h, 15), c.yaw) << c.w << "x" << c.h;
    // A smaller change leans less: k = 1 gives -120 - 6 + 10.
    EXPECT_NEAR(RotateParticleSpeed::YawFor(800, 480, 6), -116, 1e-4f);
}

TEST_F(WorldEffectsTest, SignalLampsCycleRedGreenYellowOrRedGreenWithoutYellow) {
    auto lamp = [](const char* n) {
        auto m = std::make_shared<Material>();
        m->name = n;
        return m;
    };
    for (bool yellow : {true, false}) {
        GameObject* o = world.CreateObject("Signal");
        auto* mesh = o->AddComponent<MeshRenderer>();
        auto* fence = o->AddComponent<ChangeLightFence>();
        fence->lightRed = lamp("red");
        fence->lightGreen = lamp("green");
        // Leaving the yellow lamp null is what selects the cycle of two lights.
        if (yellow) fence->lightYellow = lamp("yellow");
        fence->timeChange = {1, 1};
        std::string seen;
        // Samples fall at 0.5 s, 1.5 s and so on up to 5.5 s, far from the changes at whole
        // seconds, so a frame of drift cannot alter the result.
        Frames(25);  // half way through each light
        for (int i = 0; i < 6; ++i) {
            // A missing material is written as "none", so a failure shows in the compared string
            // instead of crashing.
            seen += (mesh->material ? mesh->material->name : "none") + " ";
            Frames(50);  // one second: the next light
        }
        EXPECT_EQ(seen, yellow ? "red green yellow red green yellow " : "red green red green red green ");
        world.Destroy(o);
    }
}

TEST_F(WorldEffectsTest, SwitchesHideThemselvesWhenTheirMomentComes) {
    // The spinner over an avatar waits for the picture.
    GameObject* avatar = world.CreateObject("Avatar");
    auto* image = avatar->AddComponent<Image>();
    GameObject* spinner = world.CreateObject("Spinner");
    spinner->AddComponent<AutoDisableMe>()->imageCheck = image;
    Frames(10);
    EXPECT_TRUE(spinner->activeSelf()) << "no picture yet";
    // An empty sprite is enough: what ends the wait is that the image has one, not what it shows.
    image->sprite = std::make_shared<Sprite>();
    Frames(1);
    EXPECT_FALSE(spinner->activeSelf());

    // An animation's end event hides its object; other events do not.
    GameObject* banner = world.CreateObject("Banner");
    auto* off = banner->AddComponent<DisableMe>();
    // Events are handed over directly, with no animation playing. The function name decides: this
    // one must be ignored, while DisableObjects hides the object at once.
    off->OnAnimationEvent(AnimationEvent{0, "PlayAudioShow", "", 0, 0});
    EXPECT_TRUE(banner->activeSelf());
    off->OnAnimationEvent(AnimationEvent{1, "DisableObjects", "", 0, 0});
    EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace td::test
