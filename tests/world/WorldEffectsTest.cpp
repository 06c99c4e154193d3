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
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/scene/GameObject.h"
#include "world/DestroyParticle.h"
#include "world/RotateModels.h"
#include "world/ShadowFixed.h"

namespace td::test {
namespace {

// The same turn (q and -q are one rotation).
bool Same(Quat a, Quat b) { return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999f; }

// The base for the tests here. Modules is static state shared by the whole test program, so it
// goes back to its defaults both before and after each test; TearDown runs while the engine member
// still exists, before the objects that Modules was pointed at die with it.
struct WorldEffectsTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();

    void SetUp() override { Modules::ResetToDefaults(); }
    void TearDown() override { Modules::ResetToDefaults(); }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

// One frame is enough for the component to make or update its shadow, so the tests below change
// the runner, the page or the game status, run a frame and look at the result.
struct ShadowTest : WorldEffectsTest {
    GameObject* page = nullptr;
    GameObject* runner = nullptr;
    GameObject* templ = nullptr;
    ShadowFixed* shadow = nullptr;
    int groundLayer = 0;

    void SetUp() override {
        // The base reset has to come first: run later, it would undo containMainGame and
        // statusGame, which are set below.
        WorldEffectsTest::SetUp();
        groundLayer = world.NameToLayer("ZPL-Terrain");
        GameObject* ground = world.CreateObject("Ground");
        ground->SetLayer(groundLayer);
        ground->transform().SetPosition({0, -0.5f, 0});
        // Centred at y -0.5 and 1 high, the box has its top face at y 0, so a shadow on it sits at
        // kLift exactly. It reaches from -15 to 15 in x and z.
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
        // ground's top face even when the runner stands at y 0.
        probe->transform().SetLocalPosition({0, 1, 0});
        shadow = runner->AddComponent<ShadowFixed>();
        shadow->fakeShadow = templ;
        shadow->pointRaycast = probe;
        // The mask holds one bit per layer: layer 8, for example, would give 1 << 8 = 256.
        shadow->colliderAllow = LayerMask{1u << static_cast<unsigned>(groundLayer)};
        Modules::statusGame = StatusGame::play;
    }
    // Looks the handle up afresh on each call. It is null before the first shadow is made and
    // after a removal, hence the ASSERT_NE before a test dereferences it.
    GameObject* Shadow() const { return shadow->shadowShow.Get(); }
};

TEST_F(ShadowTest, LiesOnTheGroundUnderTheCharacterWhateverItsHeight) {
    Frames(1);
    ASSERT_NE(Shadow(), nullptr);
    EXPECT_EQ(Shadow()->transform().parent(), &page->transform()) << "made under the page";
    EXPECT_NE(Shadow()->GetComponent<BlobShadow>(), nullptr);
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
    // The runner still stands over the ground here, so only the status can account for the hidden
    // shadow.
    Modules::statusGame = StatusGame::bonusEffect;
    Frames(1);
    EXPECT_FALSE(Shadow()->activeSelf());
    Modules::statusGame = StatusGame::play;
    Frames(1);
    EXPECT_TRUE(Shadow()->activeSelf());
}

TEST_F(ShadowTest, WaitsWhileItsPageIsHiddenAndGoesWithRemoveShadow) {
    // Hidden before the first frame, while no shadow has been made yet.
    page->SetActive(false);
    Frames(2);
    EXPECT_EQ(Shadow(), nullptr);
    page->SetActive(true);
    Frames(1);
    ASSERT_NE(Shadow(), nullptr);
    // No frame runs between these calls and their checks: hiding and removing must show at once.
    shadow->SetActiveShadow(false);
    EXPECT_FALSE(Shadow()->activeSelf());
    shadow->RemoveShadow();
    EXPECT_EQ(Shadow(), nullptr);
    shadow->SetActiveShadow(true);  // nothing to show: no effect, no crash
    // Destroying the character takes its shadow along.
    Frames(1);
    // RemoveShadow is not lasting: the next frame with the component still running makes a new
    // shadow.
    GameObject* made = Shadow();
    ASSERT_NE(made, nullptr);
    // A handle of its own, because the component that Shadow() reads from is destroyed with the
    // runner, and a raw pointer could not tell that its object is gone.
    ObjectHandle handle = made;
    world.Destroy(runner);
    Frames(1);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(WorldEffectsTest, PropsTurnByPhysicsStepsAndTheTurntableGoesBackToRest) {
    // 100 degrees per second whatever the frame rate: 1 s of frames.
    for (double fps : {30.0, 60.0, 144.0}) {
        // A new engine for each rate, so no time left over from the previous one counts towards
        // this second.
        Engine e;
        GameObject* quad = e.world().CreateObject("Glow");
        quad->AddComponent<RotateQuads>();
        for (int i = 0; i < static_cast<int>(fps); ++i) e.Frame(1.0 / fps);
        // The turn advances in whole physics steps, so the total may be off by part of a step; 2.1
        // degrees is 0.021 s of turning at this speed.
        EXPECT_NEAR(quad->transform().localEulerAngles().z, 100.0f, 2.1f) << fps << " fps";
    }
    GameObject* model = world.CreateObject("Board");
    auto* turn = model->AddComponent<RotateZModels>();
    turn->originAngle = {50, -215, -10};
    model->transform().SetLocalEulerAngles(turn->originAngle);
    // Compared as a rotation, not as angles, since -215 and 145 degrees are the same turn.
    const Quat rest = model->transform().localRotation();
    Frames(10);
    EXPECT_TRUE(Same(model->transform().localRotation(), rest)) << "still until started";
    turn->StartRotate();
    Frames(10);
    EXPECT_FALSE(Same(model->transform().localRotation(), rest));
    turn->StopRotate();
    // Checked before any frame, so StopRotate itself must restore the pose; the frames after it
    // show that the turning has ended too.
    EXPECT_TRUE(Same(model->transform().localRotation(), rest));
    Frames(5);
    EXPECT_TRUE(Same(model->transform().localRotation(), rest));
}

TEST_F(WorldEffectsTest, OneShotEffectPlaysItsSoundAndGoesAfterItsParticlesPlusExtra) {
    GameObject* sounds = world.CreateObject("Sounds");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(sounds->AddComponent<AudioSource>());
        Modules::audioSource.push_back(sources.back());
    }
    auto clip = [](const char* name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(44100, 0.0f);
        return AudioClipRef(c);
    };
    // The expected time is the particles' duration plus timeMore: 1.0 + 0.5 = 1.5 s. Without
    // particles timeMore counts alone, and a negative timeMore keeps the effect.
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
        // With a single clip in the list the draw has one possible outcome.
        d->listSound = {clip("Crash")};
        ObjectHandle h = fx;
        Frames(1);
        EXPECT_EQ(d->sound, d->listSound[0]) << c.name << ": drawn from the list";
        bool played = false;
        // Whichever of the three sources the effect used will do.
        for (AudioSource* s : sources) played = played || (s->clip == d->listSound[0] && s->isPlaying());
        EXPECT_TRUE(played) << c.name;
        const double until = c.gone < 0 ? 5.0 : c.gone;
        // Brackets the removal. For 1.5 s: 75 - 3 = 72 frames plus the one above make 73, or 1.46
        // s, and the effect must still exist; five more reach 1.56 s, and it must be gone.
        Frames(static_cast<int>(until / 0.02) - 3);
        EXPECT_NE(h.Get(), nullptr) << c.name << ": too early";
        Frames(5);
        EXPECT_EQ(h.Get() == nullptr, c.gone >= 0) << c.name;
        for (AudioSource* s : sources) s->Stop();
        // The effect that is kept would otherwise live on in the engine the cases share.
        if (h.Get()) world.Destroy(h);
    }
}

}  // namespace
}  // namespace td::test
