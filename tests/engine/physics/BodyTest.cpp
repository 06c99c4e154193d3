// Rigid bodies: gravity, pushes, kinematic motion, sleep and constraints.
#include "PhysicsFixture.h"

namespace td::test {
namespace {

struct GravityCase {
    const char* name;
    bool useGravity;
    bool kinematic;
    Vec3 gravity;
    Vec3 velocity;  // after 10 steps of 0.02 s
    Vec3 moved;
    friend void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }
};

class GravityTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, TenStepsOfFreeFall) {
    const GravityCase& c = GetParam();
    Physics::SetGravity(c.gravity);
    GameObject* o = MakeBox("o", {0, 10, 0});
    Rigidbody* rb = AddBody(o, c.kinematic, c.useGravity);
    Frames(10);
    // Velocity first, then position: y after n steps is g dt^2 n(n+1)/2.
    ExpectVecNear(rb->velocity(), c.velocity, 1e-4f);
    ExpectVecNear(o->transform().position() - Vec3{0, 10, 0}, c.moved, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GravityTest,
    ::testing::Values(GravityCase{"earth", true, false, {0, -9.81f, 0}, {0, -1.962f, 0}, {0, -0.21582f, 0}},
                      GravityCase{"gravity_off", false, false, {0, -9.81f, 0}, {}, {}},
                      GravityCase{"stronger", true, false, {0, -20, 0}, {0, -4, 0}, {0, -0.44f, 0}},
                      GravityCase{"sideways", true, false, {5, 0, 0}, {1, 0, 0}, {0.11f, 0, 0}},
                      GravityCase{"kinematic", true, true, {0, -9.81f, 0}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    ForceMode mode;
    float velocity;  // x after one step, mass 2, push of 10
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, EachModeScalesByMassAndStepAsItSays) {
    GameObject* o = MakeBox("o", {0, 0, 0});
    Rigidbody* rb = AddBody(o, false, false);
    rb->mass = 2;
    rb->AddForce({10, 0, 0}, GetParam().mode);
    EXPECT_EQ(rb->velocity().x, 0);  // applied by the step, not before
    Frames();
    EXPECT_NEAR(rb->velocity().x, GetParam().velocity, 1e-5f);
    EXPECT_NEAR(o->transform().position().x, GetParam().velocity * 0.02f, 1e-6f);
    Frames();  // applied once only
    EXPECT_NEAR(rb->velocity().x, GetParam().velocity, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f}, ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5}, ForceCase{ForceMode::VelocityChange, 10}));

TEST_F(PhysicsTest, DownwardPushAfterStoppingGivesExactlyThatSpeed) {
    // The runner's fall: stop, then a mass-free push straight down.
    GameObject* o = MakeBox("runner", {0, 5, 0});
    Rigidbody* rb = AddBody(o);
    rb->mass = 3;
    rb->SetVelocity({4, 2, 0});
    Frames(3);
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    rb->AddForce(Vec3{0, -1, 0} * (7 * 0.78f * 2), ForceMode::VelocityChange);
    Frames();
    ExpectVecNear(rb->velocity(), {0, -10.92f - 9.81f * 0.02f, 0}, 1e-4f);
    // Kinematic bodies take no pushes.
    rb->isKinematic = true;
    rb->SetVelocity({});
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Frames();
    EXPECT_EQ(rb->velocity().y, 0);
}

TEST_F(PhysicsTest, KinematicPusherMovesDynamicBoxAndIsNotPushedBack) {
    GameObject* pusher = MakeBox("pusher", {0, 0, 0});
    Rigidbody* kin = AddBody(pusher, true);
    GameObject* crate = MakeBox("crate", {1.2f, 0, 0});
    Rigidbody* dyn = AddBody(crate, false, false);
    Recorder* crateEars = Listen(crate);

    for (int i = 1; i <= 20; ++i) {
        kin->MovePosition({0.05f * i, 0, 0});
        Frames();
        // Exactly where it was sent, whatever it touches.
        EXPECT_FLOAT_EQ(pusher->transform().position().x, 0.05f * i);
        // The crate never sinks into the pusher.
        EXPECT_GE(crate->transform().position().x - pusher->transform().position().x, 1.0f - 0.001f);
    }
    EXPECT_GT(crate->transform().position().x, 1.9f);
    ASSERT_EQ(crateEars->Count("enter"), 1);
    // As seen from the crate the pusher came at 2.5 units a second.
    ExpectVecNear(crateEars->Last("enter")->relativeVelocity, {2.5f, 0, 0}, 1e-3f);
    ExpectVecNear(crateEars->Last("enter")->normal, {1, 0, 0});
    // And it took on that speed.
    EXPECT_NEAR(dyn->velocity().x, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, RestingBodySleepsWakesOnPushAndOnLosingItsGround) {
    physics.stepsToSleep = 10;
    GameObject* ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("crate", {0, 0.6f, 0});
    Rigidbody* rb = AddBody(crate);

    int frames = 0;
    while (!rb->IsSleeping() && frames < 200) Frames(), ++frames;
    ASSERT_TRUE(rb->IsSleeping());
    Vec3 rest = crate->transform().position();
    EXPECT_NEAR(rest.y, 0.5f, 0.01f);
    Frames(20);
    EXPECT_EQ(crate->transform().position(), rest);  // asleep means not moving at all

    // A push wakes it.
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Frames();
    EXPECT_GT(crate->transform().position().y, rest.y);

    // Asleep again, the ground is taken away: it wakes and falls.
    frames = 0;
    while (!rb->IsSleeping() && frames < 400) Frames(), ++frames;
    ASSERT_TRUE(rb->IsSleeping());
    ground->SetActive(false);
    Frames(5);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(crate->transform().position().y, rest.y - 0.01f);
}

TEST_F(PhysicsTest, SleepingBodyStillReportsContactsAndWakesWhenHit) {
    GameObject* crate = MakeBox("crate", {0, 0, 0});
    Rigidbody* rb = AddBody(crate, false, false);
    Recorder* ears = Listen(crate);
    rb->Sleep();
    Frames(3);
    ASSERT_TRUE(rb->IsSleeping());
    // An obstacle moved by code (the track) runs into it.
    MakeBox("barrier", {0, 0, 0.9f});
    Frames();
    EXPECT_EQ(ears->Count("enter"), 1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(crate->transform().position().z, -0.1f, 1e-3f);
}

TEST_F(PhysicsTest, SleepStopsAFallAndWakeUpResumesIt) {
    GameObject* o = MakeBox("o", {0, 10, 0});
    Rigidbody* rb = AddBody(o);
    Frames(5);
    rb->Sleep();
    EXPECT_EQ(rb->velocity(), Vec3{});
    float y = o->transform().position().y;
    Frames(10);
    EXPECT_EQ(o->transform().position().y, y);
    rb->WakeUp();
    Frames(2);
    EXPECT_LT(o->transform().position().y, y);
}

TEST_F(PhysicsTest, FrozenAxesIgnoreVelocityAndPushOut) {
    GameObject* o = MakeBox("o", {0, 5, 0});
    Rigidbody* rb = AddBody(o);
    rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({5, 0, 0});
    rb->SetAngularVelocity({0, 3, 0});
    MakeBox("wall", {0.9f, 5, 0});  // would push it along -x
    Frames(5);
    EXPECT_EQ(o->transform().position().x, 0);
    EXPECT_LT(o->transform().position().y, 5);  // still falls
    ExpectVecNear(o->transform().eulerAngles(), {0, 0, 0}, 1e-4f);
    EXPECT_EQ(rb->velocity().x, 0);
}

TEST_F(PhysicsTest, SpinningBodyTurnsAtItsAngularVelocity) {
    GameObject* o = MakeBox("o", {0, 0, 0});
    Rigidbody* rb = AddBody(o, false, false);
    rb->angularDrag = 0;
    rb->SetAngularVelocity({0, kPi / 2, 0});  // a quarter turn a second
    Frames(25);                               // half a second
    EXPECT_NEAR(Dot(o->transform().forward(), Quat::Euler({0, 45, 0}) * Vec3::Forward()), 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ClonedBodyKeepsSettingsButMovesOnItsOwn) {
    GameObject* tmpl = MakeBox("tmpl", {0, 0, 0});
    Rigidbody* rb = AddBody(tmpl, false, false);
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    rb->mass = 4;
    rb->SetVelocity({1, 0, 0});
    GameObject* copy = world.Instantiate(tmpl);
    Rigidbody* cb = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(cb->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(cb->mass, 4);
    EXPECT_FALSE(cb->useGravity);
    EXPECT_EQ(cb->velocity(), Vec3{});  // the motion is not copied
    copy->transform().SetPosition({0, 0, 50});
    Frames(10);
    EXPECT_NEAR(tmpl->transform().position().x, 0.2f, 1e-4f);
    EXPECT_EQ(copy->transform().position().x, 0);
    // Destroying the copy leaves the original simulated.
    world.Destroy(copy);
    Frames(10);
    EXPECT_NEAR(tmpl->transform().position().x, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace td::test
