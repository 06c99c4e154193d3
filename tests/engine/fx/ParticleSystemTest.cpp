// The particle simulation, driven through the engine's frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Engine.h"
#include "support/AllocationCount.h"

namespace td {
namespace {

// An eighth of a second: eight frames make one second and four make 0.5 s without rounding error,
// so the tests can put burst times, durations and lifetimes exactly on the end of a frame.
constexpr double kDt = 0.125;  // exact in binary

// Members initialise in declaration order and each needs the one before it: the engine gives the
// world, the world makes the emitter, the emitter holds ps. gtest builds a new fixture for each
// test, so no particles carry over.
struct FxTest : ::testing::Test {
    Engine engine{EngineConfig{.seed = 1234}};
    World& world = engine.world();
    GameObject* emitter = world.CreateObject("sparks");
    ParticleSystem* ps = emitter->AddComponent<ParticleSystem>();

    // Leaves ps quiet, for tests to switch on piece by piece: it does not start by itself, has no
    // steady flow, and its particles live 100 s, longer than any run here. Systems that a test
    // adds do not pass through this and keep their class defaults until the test sets them.
    void SetUp() override {
        ps->playOnAwake = false;
        ps->startLifetime = 100;
        ps->rateOverTime = 0;
    }
    // Steps whole engine frames rather than calling ps->Simulate, so other systems in the world
    // advance along with ps and the time scale has its effect.
    void Run(int frames, double dt = kDt) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
};

// One row of the emission table. The frames are steps of kDt, so 8 means one second, and expected
// is the number alive after the last one, not the number emitted: rate 16 over 16 frames emits 32,
// but with a lifetime of 0.5 s only 8 remain.
struct EmissionCase {
    const char* what;
    float rate;
    // Written as time, count, cycles, interval: {0.25f, 2, 3, 0.25f} emits 2 particles at each of
    // 0.25, 0.5 and 0.75 s, 6 in all.
    std::vector<ParticleBurst> bursts;
    bool loop;
    float duration;
    float lifetime;
    float startDelay;
    int maxParticles;
    int frames;
    int expected;
};

// Joins the fixture to the table, so each row runs as a separate test with its own engine and
// emitter.
class Emission : public FxTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(Emission, CountsAfterScriptedFrames) {
    const EmissionCase& c = GetParam();
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->loop = c.loop;
    ps->duration = c.duration;
    ps->startLifetime = c.lifetime;
    ps->startDelay = c.startDelay;
    ps->maxParticles = c.maxParticles;
    ps->Play();
    Run(c.frames);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    EXPECT_EQ(ps->particles().size(), static_cast<size_t>(c.expected)) << c.what;
}

// Some rows traced at 0.125 s a frame. Rate 25 gives 3.125 particles a frame, so 25 after eight
// frames needs the fractions carried on; rate 10 stands at 3.75 after three frames and counts 3. A
// burst at 0.5 fires in the frame that ends at 0.5, the fourth. A 0.5 s loop fires its burst in
// frames 1, 5 and 9, for totals of 4, 8 and 12. Two bursts of 2000000000 add up to more than an
// int holds and must still fill the pool of 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, Emission,
    ::testing::Values(
        EmissionCase{"rate for one second", 10, {}, true, 5, 100, 0, 1000, 8, 10},
        EmissionCase{"fractions carried between frames", 25, {}, true, 5, 100, 0, 1000, 8, 25},
        EmissionCase{"rate, partway", 10, {}, true, 5, 100, 0, 1000, 3, 3},
        EmissionCase{"a burst at the start fires on the first frame", 0, {{0, 5, 1, 0}}, false, 1, 100, 0, 1000, 1, 5},
        EmissionCase{"bursts at their times", 0, {{0, 5, 1, 0}, {0.5f, 3, 1, 0}}, false, 1, 100, 0, 1000, 3, 5},
        EmissionCase{"bursts at their times, later", 0, {{0, 5, 1, 0}, {0.5f, 3, 1, 0}}, false, 1, 100, 0, 1000, 4, 8},
        EmissionCase{"bursts once when not looping", 0, {{0, 5, 1, 0}, {0.5f, 3, 1, 0}}, false, 1, 100, 0, 1000, 24, 8},
        EmissionCase{"burst cycles", 0, {{0.25f, 2, 3, 0.25f}}, false, 2, 100, 0, 1000, 8, 6},
        EmissionCase{"a loop repeats its bursts", 0, {{0, 4, 1, 0}}, true, 0.5f, 100, 0, 1000, 8, 8},
        EmissionCase{
            "a loop's next cycle starts on the next frame", 0, {{0, 4, 1, 0}}, true, 0.5f, 100, 0, 1000, 9, 12},
        EmissionCase{"no looping: rate only during the duration", 16, {}, false, 0.5f, 100, 0, 1000, 8, 8},
        EmissionCase{"capacity caps the count", 100, {}, true, 5, 100, 0, 6, 8, 6},
        EmissionCase{"bursts too large to add up still fill the pool",
                     0,
                     {{0, 2000000000, 1, 0}, {0, 2000000000, 1, 0}},
                     false,
                     1,
                     100,
                     0,
                     1000,
                     1,
                     1000},
        EmissionCase{"rate x lifetime once steady", 16, {}, true, 5, 0.5f, 0, 1000, 16, 8},
        EmissionCase{"a start delay holds emission back", 8, {}, false, 1, 100, 0.25f, 1000, 8, 6},
        EmissionCase{"a start delay holds a burst at 0", 0, {{0, 5, 1, 0}}, false, 1, 100, 0.25f, 1000, 2, 0},
        EmissionCase{"a start delay then the burst", 0, {{0, 5, 1, 0}}, false, 1, 100, 0.25f, 1000, 3, 5}));

TEST_F(FxTest, DisabledEmissionEmitsNothingButEmitStillWorks) {
    ps->rateOverTime = 50;
    ps->emissionEnabled = false;
    ps->Play();
    Run(8);
    EXPECT_EQ(ps->particleCount(), 0);
    // The flag holds back the automatic flow only. A direct Emit gets past it, and its particles
    // exist at once, before another frame.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(FxTest, AOneShotPlaysUntilItsDurationIsOverAndItsLastParticleIsGone) {
    ps->loop = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0, 4, 1, 0}};
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // The burst appears in frame 1 at age 0 and ages 0.125 s in each later frame: 0.375 after
    // frame 4, 0.5 after frame 5. The duration ends with frame 4, which leaves one frame in which
    // the system no longer emits but still counts as playing.
    Run(4);
    EXPECT_FALSE(ps->isEmitting());  // the duration is over
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->isPlaying());  // still showing its particles
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->isStopped());
    Run(1);  // they reach their lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
    Run(8);
    EXPECT_EQ(ps->particleCount(), 0);  // and nothing comes back
}

struct StopCase {
    const char* what;
    int action;  // 0 Stop(emitting), 1 Stop(and clear), 2 Clear
    // This and the next two fields are checked straight after the call, before another frame runs,
    // so the action has to take effect at once.
    int countAfter;
    bool playingAfter;
    bool aliveAfter;
    int countLater;  // after two more seconds, lifetime 1 s
};

class StopAndClear : public FxTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopAndClear, LeaveParticlesAsAsked) {
    const StopCase& c = GetParam();
    ps->rateOverTime = 8;
    ps->startLifetime = 1;
    ps->Play();
    // Rate 8 gives one particle a frame, so there are four, the oldest 0.375 s old.
    Run(4);
    ASSERT_EQ(ps->particleCount(), 4);
    switch (c.action) {
        case 0:
            ps->Stop(true, ParticleStopBehavior::StopEmitting);
            break;
        case 1:
            ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
            break;
        default:
            ps->Clear();
            break;
    }
    EXPECT_EQ(ps->particleCount(), c.countAfter) << c.what;
    EXPECT_EQ(ps->isPlaying(), c.playingAfter) << c.what;
    EXPECT_EQ(ps->IsAlive(), c.aliveAfter) << c.what;
    // A system still emitting would now hold 5. The oldest particle is at 0.5 s of its 1 s, so
    // none has died yet either, and a count of 4 shows both.
    Run(1);
    if (c.action == 0) {
        EXPECT_EQ(ps->particleCount(), 4) << c.what << ": no new ones, the old ones live on";
    }
    // Together with the frame above this makes 16 frames, or 2 s, long enough for the original
    // four to reach their lifetime.
    Run(15);
    EXPECT_EQ(ps->particleCount(), c.countLater) << c.what;
}

// Stop makes isPlaying false at once even while four particles live on, unlike a one-shot whose
// duration runs out, which plays until they are gone. After Clear the flow goes on and settles at
// rate 8 x lifetime 1 s = 8.
INSTANTIATE_TEST_SUITE_P(Table, StopAndClear,
                         ::testing::Values(StopCase{"stop emitting", 0, 4, false, true, 0},
                                           StopCase{"stop and clear", 1, 0, false, false, 0},
                                           StopCase{"clear keeps playing", 2, 0, true, true, 8}));

TEST_F(FxTest, StopEmittingLetsTheLastParticlesDieThenIsNotAlive) {
    ps->rateOverTime = 8;
    ps->startLifetime = 1;
    ps->Play();
    Run(4);
    // Without arguments the call takes the gentle form: emission ends and the living particles
    // stay.
    ps->Stop();
    // The newest particle was born in frame 4 at age 0. Seven frames bring it to 0.875 s and the
    // eighth to 1 s, and a particle is removed in the frame in which it reaches its lifetime.
    Run(7);
    EXPECT_TRUE(ps->IsAlive());
    Run(1);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(FxTest, PlayAndStopReachChildSystemsWhenAsked) {
    GameObject* child = world.CreateObject("trail", &emitter->transform());
    GameObject* grandchild = world.CreateObject("dust", &child->transform());
    auto* c1 = child->AddComponent<ParticleSystem>();
    auto* c2 = grandchild->AddComponent<ParticleSystem>();
    // SetUp prepared ps alone. With playOnAwake left on, the two child systems could start without
    // the Play calls tested here.
    for (ParticleSystem* s : {ps, c1, c2}) {
        s->playOnAwake = false;
        s->rateOverTime = 8;
        s->startLifetime = 100;
    }
    // Passing false keeps the call to this one system. The default used next goes down the
    // transform hierarchy, past the child to the grandchild.
    ps->Play(false);
    EXPECT_FALSE(c1->isPlaying());
    ps->Play();
    EXPECT_TRUE(c1->isPlaying());
    EXPECT_TRUE(c2->isPlaying());
    Run(2);
    ps->Stop(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(c2->isPlaying());
    // Stopping alone would leave ps alive through the two particles of its two frames, so they are
    // cleared before its own state is told apart from its children's.
    ps->Clear(false);
    EXPECT_FALSE(ps->IsAlive(false));
    EXPECT_TRUE(ps->IsAlive(true));  // the children still are
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive(true));
    EXPECT_EQ(c2->particleCount(), 0);
}

TEST_F(FxTest, PauseHoldsEverythingAndPlayResumes) {
    ps->rateOverTime = 8;
    ps->startSpeed = 1;
    ps->Play();
    Run(2);
    // A copy, because particles() shows the system's own storage, which later frames change.
    const auto before = std::vector<Particle>(ps->particles().begin(), ps->particles().end());
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // If the pause did not hold, these frames would add four particles and carry the old ones 0.5
    // units on at speed 1.
    Run(4);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[0].position, before[0].position);
    // Play on a paused system goes on instead of starting over: 2 + 2 particles, and 0.25 + 0.25 s
    // on its clock.
    ps->Play();
    Run(2);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);  // the paused frames did not count
}

TEST_F(FxTest, TimeScaleZeroFreezesTheEffectUnlessOnUnscaledTime) {
    GameObject* hud = world.CreateObject("hudSparks");
    auto* unscaled = hud->AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {ps, unscaled}) {
        s->playOnAwake = false;
        s->rateOverTime = 8;
        s->startSpeed = 2;
        s->startLifetime = 100;
        s->Play();
    }
    unscaled->useUnscaledTime = true;
    Run(2);
    const Vec3 p0 = ps->particles()[0].position;
    // Both systems stand at 2 particles and 0.25 s here. At scale 0 the eight frames still take
    // 0.125 s of unscaled time each, so the unscaled system goes on to 2 + 8 = 10, while ps keeps
    // its count, positions and time.
    Time::SetTimeScale(0);
    Run(8);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[0].position, p0);
    EXPECT_FLOAT_EQ(ps->time(), 0.25f);
    EXPECT_EQ(unscaled->particleCount(), 10);
}

// ------------------------------------------------------------------ start values and shapes

TEST_F(FxTest, StartValuesAreDrawnFromTheirRanges) {
    ps->startLifetime = {1, 2};
    ps->startSize = {0.1f, 0.3f};
    ps->startSpeed = {3, 4};
    // The two colours differ in green alone, so red and blue must come out exact while green may
    // fall anywhere from 0 to 1.
    ps->startColor = {Color(1, 0, 0, 1), Color(1, 1, 0, 1)};
    ps->shape.type = ParticleShapeType::Point;
    ps->Play();
    // No frame follows the Emit, so the particles still carry the values they were drawn with, at
    // age 0.
    ps->Emit(200);
    // Both start on the wrong side of the range 0.1 to 0.3, so the first particle replaces them.
    float minSize = 1, maxSize = 0;
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 1);
        EXPECT_LE(p.lifetime, 2);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.3f);
        // The speed is recovered from a vector's length, which needs some slack for rounding;
        // lifetime and size are plain numbers and get none.
        EXPECT_GE(p.velocity.Length(), 3 - 1e-4f);
        EXPECT_LE(p.velocity.Length(), 4 + 1e-4f);
        EXPECT_EQ(p.color.r, 1);
        EXPECT_EQ(p.color.b, 0);
        EXPECT_GE(p.color.g, 0);
        EXPECT_LE(p.color.g, 1);
        EXPECT_EQ(p.age, 0);
        minSize = std::min(minSize, p.size);
        maxSize = std::max(maxSize, p.size);
    }
    // Drawn, not all one value: 200 draws cover most of the range.
    EXPECT_LT(minSize, 0.12f);
    EXPECT_GT(maxSize, 0.28f);
}

struct ShapeCase {
    const char* what;
    ParticleShape shape;
};

class Shapes : public FxTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, PlaceAndAimParticles) {
    const ShapeCase& c = GetParam();
    // The emitter stays unturned at the origin, so positions and directions can be compared with
    // the shape as they are.
    ps->shape = c.shape;
    ps->startSpeed = 3;
    ps->Play();
    ps->Emit(300);
    const float eps = 1e-4f;
    float maxTilt = 0, maxReach = 0;
    for (const Particle& p : ps->particles()) {
        // Dividing out the start speed of 3 leaves a direction, whose length must be 1 for every
        // shape.
        const Vec3 dir = p.velocity / 3;
        EXPECT_NEAR(dir.Length(), 1, eps) << c.what;
        // The angle in degrees between the direction and +z, the way a shape faces. The clamp is
        // there because rounding can push z slightly past 1, where acos gives NaN.
        const float tilt = std::acos(Clamp(dir.z, -1, 1)) * kRad2Deg;
        maxTilt = std::max(maxTilt, tilt);
        switch (c.shape.type) {
            case ParticleShapeType::Point:
                EXPECT_EQ(p.position, Vec3()) << c.what;
                EXPECT_NEAR(tilt, 0, 0.01f) << c.what;
                break;
            case ParticleShapeType::Sphere: {
                const float r = p.position.Length();
                maxReach = std::max(maxReach, r);
                EXPECT_LE(r, c.shape.radius + eps) << c.what;
                // The exact centre has no outward direction, and dividing by a tiny r magnifies
                // rounding errors, so particles within 0.001 of it are left out.
                if (r > 1e-3f) {
                    EXPECT_NEAR(Dot(p.position / r, dir), 1, 1e-3f) << c.what << ": outward";
                }
                break;
            }
            case ParticleShapeType::Cone: {
                // Distance from the cone's axis. Particles start on the flat base at z = 0, so
                // this measures how far out on the disc they lie.
                const float r = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y);
                maxReach = std::max(maxReach, r);
                EXPECT_EQ(p.position.z, 0) << c.what;
                EXPECT_LE(r, c.shape.radius + eps) << c.what;
                EXPECT_LE(tilt, c.shape.angle + 0.01f) << c.what;
                break;
            }
            case ParticleShapeType::Box:
                // Reach is taken along z alone, the longest side of the box row: its half is 3, so
                // the check after the loop needs one of 300 particles beyond 2.4.
                maxReach = std::max(maxReach, std::fabs(p.position.z));
                EXPECT_LE(std::fabs(p.position.x), c.shape.boxSize.x / 2 + eps) << c.what;
                EXPECT_LE(std::fabs(p.position.y), c.shape.boxSize.y / 2 + eps) << c.what;
                EXPECT_LE(std::fabs(p.position.z), c.shape.boxSize.z / 2 + eps) << c.what;
                EXPECT_NEAR(tilt, 0, 0.01f) << c.what;
                break;
        }
    }
    // The shapes are filled, not just their centres.
    switch (c.shape.type) {
        case ParticleShapeType::Sphere:
            EXPECT_GT(maxReach, 0.8f * c.shape.radius) << c.what;
            break;
        case ParticleShapeType::Cone:
            // A radius or angle of 0 leaves nothing to spread over, and a strict "greater than 0"
            // would fail, so those rows skip the matching check. The wide cone, radius 1.5 and 25
            // degrees, has to reach beyond 1.2 and 20 degrees.
            if (c.shape.radius > 0) {
                EXPECT_GT(maxReach, 0.8f * c.shape.radius) << c.what;
            }
            if (c.shape.angle > 0) {
                EXPECT_GT(maxTilt, 0.8f * c.shape.angle) << c.what;
            }
            break;
        case ParticleShapeType::Box:
            EXPECT_GT(maxReach, 0.8f * c.shape.boxSize.z / 2) << c.what;
            break;
        // A point has no extent to fill; the loop has already checked its position and direction
        // exactly enough.
        default:
            break;
    }
}

// Sets these four fields whatever the type, so a row does not lean on the defaults of
// ParticleShape. Values that a type has no use for are given as 0 or left as the unit box.
ParticleShape MakeShape(ParticleShapeType t, float radius, float angle, Vec3 box = {1, 1, 1}) {
    ParticleShape s;
    s.type = t;
    s.radius = radius;
    s.angle = angle;
    s.boxSize = box;
    return s;
}

// The two narrow cones each isolate one half of the shape: radius 0 leaves only the spread of
// directions, angle 0 only the spread over the base.
INSTANTIATE_TEST_SUITE_P(Table, Shapes,
                         ::testing::Values(ShapeCase{"point", MakeShape(ParticleShapeType::Point, 0, 0)},
                                           ShapeCase{"sphere", MakeShape(ParticleShapeType::Sphere, 2, 0)},
                                           ShapeCase{"cone from a point", MakeShape(ParticleShapeType::Cone, 0, 30)},
                                           ShapeCase{"cone, wide base", MakeShape(ParticleShapeType::Cone, 1.5f, 25)},
                                           ShapeCase{"cone of parallel lines",
                                                     MakeShape(ParticleShapeType::Cone, 1, 0)},
                                           ShapeCase{"box", MakeShape(ParticleShapeType::Box, 0, 0, {2, 4, 6})}));

// ------------------------------------------------------------------ motion and spaces

TEST_F(FxTest, GravityPullsDownInTheWorldWhateverTheEmitterTurn) {
    ps->shape.type = ParticleShapeType::Point;
    ps->startSpeed = 0;
    ps->gravityModifier = 2;
    emitter->transform().SetPosition({0, 10, 0});
    emitter->transform().SetEulerAngles({0, 0, 90});  // local down is not world down
    ps->Play();
    ps->Emit(1);
    Run(8);  // one second
    const Particle& p = ps->particles()[0];
    // The default simulation space is local, so p.position is relative to the turned emitter and
    // has to be converted before "down" can be checked. The name hides the fixture's world for the
    // rest of this test.
    const Vec3 world = ps->WorldPosition(p);
    // Euler integration, velocity first: drop = g x dt^2 x (1 + 2 + ... + 8).
    const float drop = 2 * 9.81f * 0.125f * 0.125f * 36;
    EXPECT_NEAR(world.x, 0, 1e-4f);
    EXPECT_NEAR(world.y, 10 - drop, 1e-3f);
    EXPECT_NEAR(world.z, 0, 1e-4f);
}

TEST_F(FxTest, WorldSpaceParticlesStayWhereTheyWereBornLocalOnesFollow) {
    GameObject* localObj = world.CreateObject("local");
    auto* local = localObj->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* s : {ps, local}) {
        s->playOnAwake = false;
        s->shape.type = ParticleShapeType::Point;
        s->startSpeed = 1;
        s->startLifetime = 100;
        s->rateOverTime = 0;
        // Position and turn have to be set before Emit, because a world-space particle takes them
        // over at birth.
        s->gameObject()->transform().SetPosition({5, 0, 0});
        s->gameObject()->transform().SetEulerAngles({0, 90, 0});  // +z turns to +x
        s->Play();
        s->Emit(1);
    }
    // The world-space particle has the emitter's pose built into its stored values; the local one
    // stores the plain shape values, and the pose is applied when WorldPosition is asked.
    EXPECT_EQ(ps->particles()[0].position, Vec3(5, 0, 0));
    EXPECT_NEAR(ps->particles()[0].velocity.x, 1, 1e-5f);
    EXPECT_NEAR(ps->particles()[0].velocity.z, 0, 1e-5f);
    EXPECT_EQ(local->particles()[0].position, Vec3(0, 0, 0));
    EXPECT_EQ(local->particles()[0].velocity, Vec3(0, 0, 1));

    // Only the position changes, so both emitters still face +x. The world-space particle goes on
    // from x = 5 to 6. The local one moves 1 along its own +z, which the turn maps to +x, and
    // follows the emitter to (1, 0, 20).
    for (ParticleSystem* s : {ps, local}) s->gameObject()->transform().SetPosition({0, 0, 20});
    Run(8);  // one second along the emitter's forward
    const Vec3 w = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(w.x, 6, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
    const Vec3 l = local->WorldPosition(local->particles()[0]);
    EXPECT_NEAR(l.x, 1, 1e-4f);
    EXPECT_NEAR(l.z, 20, 1e-4f);
}

TEST_F(FxTest, OverLifetimeModulesScaleTheStartValues) {
    ps->startSize = 2;
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->startLifetime = 1;
    ps->sizeOverLifetime = true;
    ps->sizeAtBirth = 1;
    ps->sizeAtDeath = 0;
    ps->colorOverLifetime = true;
    ps->colorAtBirth = Color(1, 1, 1, 1);
    ps->colorAtDeath = Color(1, 1, 1, 0);
    ps->Play();
    ps->Emit(1);
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 2);
    Run(2);
    // At a quarter of its life the size factor is 0.75, so 2 becomes 1.5, and alpha falls to 0.75;
    // green keeps factor 1. startSize has to stay at 2 as the base for each frame: scaling the
    // current size again and again would give 2 x 0.875 x 0.75 = 1.3125 here.
    const Particle& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.25f);
    EXPECT_FLOAT_EQ(p.size, 1.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.75f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.startSize, 2);
}

// ------------------------------------------------------------------ play on awake

TEST_F(FxTest, PlayOnAwakeStartsAtTheFirstFrameAndAgainWhenShown) {
    GameObject* pickup = world.CreateObject("pickupEffect");
    // playOnAwake is not touched on this system, so the test also relies on it being on by
    // default.
    auto* fx = pickup->AddComponent<ParticleSystem>();
    fx->rateOverTime = 0;
    fx->bursts = {{0, 6, 1, 0}};
    fx->loop = false;
    fx->duration = 1;
    fx->startLifetime = 100;
    Run(1);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 6);
    // Hiding empties the system at once, without a frame. With a lifetime of 100 s nothing else
    // could remove the six. Showing it again starts from the beginning, so the burst at 0 fires a
    // second time.
    pickup->SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    pickup->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
    Run(1);
    EXPECT_EQ(fx->particleCount(), 6);
    EXPECT_FALSE(ps->isPlaying());  // playOnAwake off
}

TEST_F(FxTest, CopiesOfATemplateTakeItsSettingsButNotItsParticles) {
    GameObject* prefab = world.CreateObject("coinSparkle");
    prefab->MarkPrefab(true);
    auto* t = prefab->AddComponent<ParticleSystem>();
    t->rateOverTime = 0;
    t->bursts = {{0, 3, 1, 0}};
    t->maxParticles = 16;
    t->startColor = Color(1, 0.8f, 0, 1);
    // Gives the template living particles, so a copy that wrongly took them over would show up.
    t->Emit(2);
    GameObject* copy = world.Instantiate(prefab);
    auto* c = copy->GetComponent<ParticleSystem>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->particleCount(), 0);
    // One frame starts the copy and fires its copied burst of 3. Were the template simulated too,
    // its own burst would bring it from 2 to 5.
    Run(1);
    EXPECT_EQ(c->particleCount(), 3);
    EXPECT_EQ(c->particles()[0].color, Color(1, 0.8f, 0, 1));
    EXPECT_EQ(t->particleCount(), 2);  // the template is never simulated
}

// ------------------------------------------------------------------ determinism

std::vector<Particle> RunEffect(uint64_t engineSeed, bool autoSeed, uint32_t fixedSeed, int frames) {
    // Each run has an engine to itself, so two runs differ in nothing but the seeds passed in.
    Engine engine{EngineConfig{.seed = engineSeed}};
    GameObject* o = engine.world().CreateObject("burst");
    auto* s = o->AddComponent<ParticleSystem>();
    s->playOnAwake = false;
    s->useAutoRandomSeed = autoSeed;
    s->randomSeed = fixedSeed;
    s->rateOverTime = 40;
    s->bursts = {{0.1f, 10, 2, 0.2f}};
    s->startLifetime = {0.3f, 1.2f};
    s->startSpeed = {1, 5};
    s->startSize = {0.2f, 0.5f};
    s->startColor = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    s->gravityModifier = 0.5f;
    s->shape.type = ParticleShapeType::Sphere;
    s->Play();
    // Ninety frames are 1.5 s, longer than any lifetime here and past both bursts, at 0.1 and 0.3
    // s, so deaths and their effect on the array take part in the comparison.
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
    // Copied out, because the engine and its particles are gone once the function returns.
    return {s->particles().begin(), s->particles().end()};
}

// Goes by position in the array and adds no tolerance of its own, so two runs must also store
// their particles in the same order.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Particle &p = a[i], &q = b[i];
        if (!(p.position == q.position && p.velocity == q.velocity && p.size == q.size && p.color == q.color &&
              p.age == q.age && p.lifetime == q.lifetime))
            return false;
    }
    return true;
}

TEST(ParticleDeterminism, SameSeedSameParticlesBitForBit) {
    const auto a = RunEffect(77, true, 0, 90);
    const auto b = RunEffect(77, true, 0, 90);
    // Two empty runs would compare as equal, so the effect must first be seen to have produced
    // something.
    ASSERT_GT(a.size(), 10u);
    EXPECT_TRUE(Same(a, b));
    EXPECT_FALSE(Same(a, RunEffect(78, true, 0, 90)));
    // A fixed seed ignores the engine's.
    EXPECT_TRUE(Same(RunEffect(1, false, 9, 90), RunEffect(2, false, 9, 90)));
    EXPECT_FALSE(Same(RunEffect(1, false, 9, 90), RunEffect(1, false, 10, 90)));
}

TEST(ParticleDeterminism, EffectsLeaveTheGamesGeneratorAlone) {
    Engine engine{EngineConfig{.seed = 5}};
    // An automatic seed follows from the engine's seed, but must not be drawn from this generator:
    // otherwise showing an effect would shift the random numbers the game gets afterwards.
    const uint64_t before = engine.random().State();
    GameObject* o = engine.world().CreateObject("fx");
    auto* s = o->AddComponent<ParticleSystem>();
    s->Play();
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    // Without live particles the unchanged state would prove nothing.
    EXPECT_GT(s->particleCount(), 0);
    EXPECT_EQ(engine.random().State(), before);
}

TEST_F(FxTest, AFixedSeedReplaysTheSameEffectOnEveryStart) {
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 42;
    ps->rateOverTime = 20;
    ps->startSpeed = {1, 3};
    ps->shape.type = ParticleShapeType::Cone;
    ps->Play();
    Run(6);
    const std::vector<Particle> first(ps->particles().begin(), ps->particles().end());
    // Clearing matters here: particles left over from the first start would otherwise be compared
    // along with the second.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
    Run(6);
    EXPECT_TRUE(Same(first, {ps->particles().begin(), ps->particles().end()}));

    ps->useAutoRandomSeed = true;  // now every start draws a new seed
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
    Run(6);
    const std::vector<Particle> second(ps->particles().begin(), ps->particles().end());
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
    Run(6);
    // Engine and settings are the same for both starts, so the difference can only come from the
    // new seed.
    EXPECT_FALSE(Same(second, {ps->particles().begin(), ps->particles().end()}));
}

// ------------------------------------------------------------------ memory

TEST_F(FxTest, SimulatingAllocatesNothingAndKeepsItsArray) {
    ps->maxParticles = 64;
    ps->rateOverTime = 2000;  // always more than the capacity holds
    // Even at the shortest lifetime the rate would keep 2000 x 0.1 = 200 alive, so the pool of 64
    // stays under pressure while deaths keep freeing slots.
    ps->startLifetime = {0.1f, 0.4f};
    ps->bursts = {{0, 20, 3, 0.1f}};
    ps->duration = 0.5f;
    ps->sizeOverLifetime = ps->colorOverLifetime = true;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->Play();
    // A first step before the pointer is taken and the counting begins, so that anything set up on
    // first use is not counted.
    ps->Simulate(0.02f);
    const Particle* storage = ps->particles().data();
    long allocations = 0;
    {
        // The count is read inside this block, before the gtest checks, which may allocate memory
        // themselves.
        test::AllocationCount count;
        for (int i = 0; i < 500; ++i) {
            ps->Simulate(1.0f / 60.0f);
            // A restart halfway must also make do with the existing array.
            if (i == 250) {
                ps->Stop();
                ps->Play();
            }
        }
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(ps->particles().data(), storage);
    EXPECT_EQ(ps->particleCount(), 64);  // the capacity bounds a busy effect
}

// ------------------------------------------------------------------ data

struct LogCatcher {
    int warnings = 0;
    // The sink holds a pointer to this object, which therefore has to stay where it is until the
    // destructor removes the sink. Only messages at exactly Warn level in the "fx" category count.
    LogCatcher() {
        SetLogSink([this](LogLevel l, const char* cat, const std::string&) {
            warnings += (l == LogLevel::Warn && std::string(cat) == "fx");
        });
    }
    // Also runs when a failed ASSERT leaves the test early, so the sink does not outlive the
    // counter.
    ~LogCatcher() { ResetLogSink(); }
};

// A looping effect stepped through an enormous span of its own time (a
// speed far past any effect's, or a very long frame) ends the frame at once
// and stays within its pool; data asking for such a speed is refused.
TEST_F(FxTest, AStepOfCountlessCyclesEndsWithinThePool) {
    ps->loop = true;
    ps->duration = 0.5f;
    ps->rateOverTime = 50;
    ps->maxParticles = 64;
    ps->bursts = {ParticleBurst{}};
    ps->bursts[0].count = 5;
    // Set directly, since ApplyJson refuses such a value. One frame now covers 0.125 x 7.7e13,
    // about 9.6e12 s of effect time, or some 1.9e13 loops of 0.5 s, far too many to step through
    // one by one.
    ps->simulationSpeed = 7.7e13f;
    ps->Play();
    Run(2);
    EXPECT_GT(ps->particles().size(), 0u);
    EXPECT_LE(ps->particles().size(), 64u);

    LogCatcher log;
    // Back to a known value first, so that keeping it can be told from accepting the one in the
    // data.
    ps->simulationSpeed = 1;
    ps->ApplyJson(nlohmann::json::parse(R"({"simulationSpeed": 77777777777772})"));
    EXPECT_FLOAT_EQ(ps->simulationSpeed, 1);
    EXPECT_EQ(log.warnings, 1);
}

TEST_F(FxTest, SettingsComeFromData) {
    LogCatcher log;
    ps->ApplyJson(nlohmann::json::parse(R"({
        "duration": 1.5, "loop": false, "startDelay": 0.25,
        "startLifetime": [0.5, 1], "startSpeed": 4, "startSize": [0.1, 0.3],
        "startColor": {"min": "#FF0000", "max": [0, 0, 1, 0.5]},
        "gravityModifier": 1, "simulationSpace": "world", "simulationSpeed": 2,
        "maxParticles": 64, "playOnAwake": true, "useUnscaledTime": true, "randomSeed": 7,
        "emission": {"enabled": true, "rateOverTime": 12,
                     "bursts": [{"time": 0.5, "count": 20, "cycles": 2, "interval": 0.1}]},
        "shape": {"type": "box", "box": [1, 2, 3]},
        "sizeOverLifetime": [1, 0.5], "colorOverLifetime": ["#FFFFFF80", [1, 1, 1, 0]]
    })"));
    EXPECT_EQ(log.warnings, 0);
    EXPECT_FLOAT_EQ(ps->duration, 1.5f);
    EXPECT_FALSE(ps->loop);
    EXPECT_FLOAT_EQ(ps->startDelay, 0.25f);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 1);
    // A lone number fills both ends of a range, while a pair gives its minimum and maximum.
    EXPECT_FLOAT_EQ(ps->startSpeed.min, 4);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 4);
    EXPECT_EQ(ps->startColor.min, Color(1, 0, 0, 1));
    EXPECT_EQ(ps->startColor.max, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->simulationSpeed, 2);
    EXPECT_EQ(ps->maxParticles, 64);
    EXPECT_TRUE(ps->playOnAwake);
    EXPECT_TRUE(ps->useUnscaledTime);
    // The data has no key for this: naming a randomSeed is what turns the automatic seed off.
    EXPECT_FALSE(ps->useAutoRandomSeed);
    EXPECT_EQ(ps->randomSeed, 7u);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 12);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 20);
    EXPECT_EQ(ps->bursts[0].cycles, 2);
    EXPECT_EQ(ps->shape.type, ParticleShapeType::Box);
    EXPECT_EQ(ps->shape.boxSize, Vec3(1, 2, 3));
    EXPECT_TRUE(ps->sizeOverLifetime);
    EXPECT_FLOAT_EQ(ps->sizeAtDeath, 0.5f);
    EXPECT_TRUE(ps->colorOverLifetime);
    // The last two hex digits are alpha: 80 is 128 of 255. The colour pair also mixes hex text
    // with a number array, so both notations must work side by side.
    EXPECT_NEAR(ps->colorAtBirth.a, 128 / 255.0f, 1e-6f);
}

TEST_F(FxTest, BadSettingsKeepTheirDefaultsWithAWarningEach) {
    LogCatcher log;
    ps->ApplyJson(nlohmann::json::parse(R"({
        "duration": -1, "loop": "yes", "startLifetime": [1], "startColor": "#GG0000",
        "simulationSpace": "galaxy", "maxParticles": 1e9,
        "emission": {"bursts": [{"time": 0}]}, "shape": {"type": "torus", "angle": 120}
    })"));
    // One each for duration, loop, startLifetime, startColor, simulationSpace, maxParticles, the
    // burst without a count, the shape's type and its angle. A bad entry must not keep the ones
    // after it from being read.
    EXPECT_EQ(log.warnings, 9);
    // Built without a game object, just to read the class defaults from.
    const ParticleSystem fresh;
    EXPECT_FLOAT_EQ(ps->duration, fresh.duration);
    EXPECT_EQ(ps->loop, fresh.loop);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 100);  // as the fixture set it
    EXPECT_EQ(ps->startColor.min, fresh.startColor.min);
    EXPECT_EQ(ps->simulationSpace, fresh.simulationSpace);
    EXPECT_EQ(ps->maxParticles, fresh.maxParticles);
    EXPECT_TRUE(ps->bursts.empty());
    EXPECT_EQ(ps->shape.type, fresh.shape.type);
    EXPECT_FLOAT_EQ(ps->shape.angle, fresh.shape.angle);
    // Settings must be an object; an array is refused as a whole, with a single warning.
    ps->ApplyJson(nlohmann::json::array());
    EXPECT_EQ(log.warnings, 10);
}

}  // namespace
}  // namespace td
