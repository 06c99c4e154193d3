// The follow camera: the hand-over from the menu animator, the menu reset,
// the damped follow of lane changes and jumps with the jump's slow follow
// time at several frame rates, the ceiling rule, fixed shots, angles without
// wrap-around, the offset changes, its links and state dump.
#include "ChaserFixture.h"
#include "core/Links.h"

namespace td::test {
namespace {

// Drives the fixture's camera frame by frame and compares its place with a target worked out from
// the runner, the camera's offset and its follow time. A follow test first calls CallStart, which
// puts the camera at its template place and begins the repeated check for a hand-over, and then
// HandOver, because the camera holds still until that check sets mesStartFollow. From there the
// moving tests step a Spring beside the camera, while the settling tests run enough frames and
// look at the end place. The camera also reads the followed object and flags in Modules, which the
// ceiling tests set to steer it.
struct CameraTest : ChaseTest {
    // Frames until the camera follows; the time it took (-1: never).
    double HandOver(double fps = 60) {
        // Gives up after 2 s of game time, so a test should assert a positive result before it
        // relies on the follow.
        return RunUntil([&] { return camera->mesStartFollow; }, 2, fps);
    }
    // Read afresh at each call, so a moved runner or a changed offset shows at once. It leaves out
    // the lowering under a roof and is the camera's true target only where that rule does not
    // apply.
    Vec3 Goal() const { return pos() + camera->deltaPoint; }

    // A runner that only stands (a menu copy): it moves only when the test
    // moves it. Becomes the playing runner and the followed object.
    HeroController* StandingRunner(Vec3 at) {
        GameObject* o = world.CreateObject("Standing");
        auto* h = o->AddComponent<HeroController>();
        // Without this the new runner would play like the real one and leave the height the test
        // gave it.
        h->onlyShowMenu = 1;
        o->transform().SetPosition(at);
        Modules::mainCharacter = o;
        // The hand-over picks Modules::mainCharacter as the followed object, so after a hand-over
        // the camera must be pointed at the new runner by hand.
        camera->SetObjectFollow(o);
        return h;
    }
};

// ---------------------------------------------------------------- hand-over and menu

TEST_F(CameraTest, HandOverWaitsForTheMenuRunStateThenSwitchesTheAnimatorOff) {
    // The animator joins after the fixture's first frame, so CallStart has to come after it for
    // the check to begin with an animator present.
    Animator* animator = AddCameraAnimator();
    camera->CallStart();
    Frames(60);
    EXPECT_FALSE(camera->mesStartFollow);
    EXPECT_EQ(cameraPos(), kCameraPoint);
    EXPECT_TRUE(camera->IsInvoking("CheckDoneAnimation"));  // still looking

    animator->SetTrigger("TriPlay");
    const double t = HandOver();
    EXPECT_GT(t, 0);
    // The trigger may come just after a check, so the wait can last a whole interval. The two
    // extra frames leave room for the state change and for time moving in whole frames.
    EXPECT_LE(t, CameraController::kCheckInterval + 2.0 / 60 + 1e-6);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(camera->IsInvoking("CheckDoneAnimation"));
    EXPECT_TRUE(camera->objectFollow == Modules::mainCharacter);
    EXPECT_EQ(camera->deltaPoint, kCameraPoint);
    EXPECT_EQ(camera->originDeltaPoint, kCameraPoint);
    EXPECT_EQ(camera->deltaAngle, kCameraAngle);
}

TEST_F(CameraTest, WithoutAnAnimatorTakesOverAtTheFirstCheck) {
    camera->CallStart();
    const double t = HandOver();
    // The first check falls on a whole frame, hence a tolerance of one and a half frames rather
    // than an exact time.
    EXPECT_NEAR(t, CameraController::kCheckInterval, 1.5 / 60);
    Frames(120);
    EXPECT_NEAR(Distance(cameraPos(), pos() + kCameraPoint), 0, 1e-3f);
}

TEST_F(CameraTest, MenuResetPutsItBackAndTheAnimatorDrivesItUntilTheNextHandOver) {
    Animator* animator = AddCameraAnimator();
    camera->CallStart();
    animator->SetTrigger("TriPlay");
    ASSERT_GT(HandOver(), 0);
    hero->MoveRight(true);
    Frames(30);
    camera->SetTimeFollow(1);
    camera->UpdateDeltaPoint({0, 3, 0});
    // Position, offset, angle and follow time are all moved off their template values first, so
    // that each check after the reset can fail if its field is left out.
    camera->deltaAngle = {30, 5, 0};
    Frames(30);
    ASSERT_GT(Distance(cameraPos(), kCameraPoint), 1);

    // The menu reset, as the main page does it.
    animator->SetTrigger("TriReset");
    animator->SetEnabled(true);
    camera->CallStart();
    EXPECT_EQ(cameraPos(), kCameraPoint);
    EXPECT_EQ(cameraAngles(), kCameraAngle);
    // The offset goes back to zero, not to the template point; the next hand-over takes it again
    // from where the camera then stands.
    EXPECT_EQ(camera->deltaPoint, Vec3{});
    EXPECT_EQ(camera->deltaAngle, Vec3{});
    EXPECT_FLOAT_EQ(camera->timeFollow, kCameraTimeFollow);
    EXPECT_TRUE(camera->allowFollow);
    EXPECT_FALSE(camera->mesStartFollow);
    EXPECT_EQ(camera->velocityPoint, Vec3{});

    // The runner still stands in its lane: the camera must not drift to it.
    Frames(60);
    EXPECT_EQ(cameraPos(), kCameraPoint);
    EXPECT_EQ(cameraAngles(), kCameraAngle);

    animator->SetTrigger("TriPlay");
    ASSERT_GT(HandOver(), 0);
    Frames(120);
    EXPECT_NEAR(Distance(cameraPos(), pos() + kCameraPoint), 0, 1e-3f);
}

TEST_F(CameraTest, TemplateFollowTimeSurvivesAMenuResetBeforeTheCameraStarted) {
    GameObject* o = world.CreateObject("LateCamera");
    auto* late = o->AddComponent<CameraController>();
    late->timeFollow = 0.12f;  // the template's value
    // The reset runs before the component's first frame, when its own start has not yet stored the
    // follow time. It must not overwrite the template value with an unset one.
    late->CallStart();         // the page started first
    EXPECT_FLOAT_EQ(late->timeFollow, 0.12f);
    Frames(1);
    late->SetTimeFollow(1);
    // Shows that the later start stored 0.12 as the base: the time goes to 1 and comes back to
    // 0.12, not to a built-in default.
    late->ResetTimeFollow();
    EXPECT_FLOAT_EQ(late->timeFollow, 0.12f);
    EXPECT_FLOAT_EQ(late->originTimeFollow, 0.12f);
}

// ---------------------------------------------------------------- follow

class FollowSpring : public CameraTest, public ::testing::WithParamInterface<double> {};

TEST_P(FollowSpring, LaneChangeAndJumpAreFollowedAsADampedSpringWithTheJumpsSlowTime) {
    const double fps = GetParam();
    hero->jumpNormalHeight = 8;
    hero->speedJumpNormal = 8;
    camera->CallStart();
    ASSERT_GT(HandOver(fps), 0);
    // One second of frames at the given rate lets the camera settle before the springs copy its
    // state.
    Frames(static_cast<int>(fps), fps);

    // Starting from the camera's own place and velocity leaves only the steps that follow to make
    // a difference between the two.
    Spring sx{cameraPos().x, camera->velocityPoint.x};
    Spring sy{cameraPos().y, camera->velocityPoint.y};
    double worstX = 0, worstY = 0, worstZ = 0;
    // The frame runs first and the goal is read after it, because the camera follows the place the
    // runner reached in that same frame. Reading the goal before the frame would put the spring
    // one frame behind. The follow time is read live as well, so the switch to 1 and back reaches
    // the spring in the frame where it happens.
    auto step = [&] {
        Frames(1, fps);
        const Vec3 goal = Goal();
        sx.Step(goal.x, camera->timeFollow, 1 / fps);
        sy.Step(goal.y, camera->timeFollow, 1 / fps);
        worstX = std::max(worstX, std::fabs(sx.x - cameraPos().x));
        worstY = std::max(worstY, std::fabs(sy.x - cameraPos().y));
        // The runner does not move in depth, so the camera's z should stay at 0 - 9.5 through the
        // lane change and the jump.
        worstZ = std::max(worstZ, static_cast<double>(std::fabs(cameraPos().z - kCameraPoint.z)));
    };

    hero->MoveRight(true);
    EXPECT_FLOAT_EQ(camera->timeFollow, kCameraTimeFollow);
    for (int i = 0; i < static_cast<int>(fps); ++i) step();
    EXPECT_NEAR(cameraPos().x, 5, 0.05f);  // about the smoothing time after the runner got there

    hero->MoveUp(true);
    EXPECT_FLOAT_EQ(camera->timeFollow, 1);  // jumps are followed slowly
    bool slowInTheAir = true;
    float runnerTop = 0, cameraTop = 0;
    const int limit = static_cast<int>(6 * fps);
    int i = 0;
    // The first frames still have the runner close to the ground and would look like a landing, so
    // the ground test counts only from the seventh pass on. The limit of 6 s keeps a runner that
    // never lands from looping forever.
    for (; i < limit && !(i > 5 && pos().y < 0.02f); ++i) {
        step();
        // Checked only above 0.5, since close to the ground the landing may already have put the
        // normal time back.
        if (pos().y > 0.5f) slowInTheAir = slowInTheAir && camera->timeFollow == 1;
        runnerTop = std::max(runnerTop, pos().y);
        cameraTop = std::max(cameraTop, cameraPos().y - kCameraPoint.y);
    }
    ASSERT_LT(i, limit) << "never landed";
    // A few more frames give the landing time to restore the follow time, and keep the springs
    // compared across that change.
    for (int k = 0; k < 5; ++k) step();
    EXPECT_TRUE(slowInTheAir);
    EXPECT_FLOAT_EQ(camera->timeFollow, kCameraTimeFollow);  // back after the landing
    EXPECT_GT(runnerTop, 7.5f);
    EXPECT_GT(cameraTop, 0.5f);
    // With a follow time of 1 the camera rises but lags, so its top has to stay below the
    // runner's.
    EXPECT_LT(cameraTop, runnerTop);

    EXPECT_LT(worstX, 0.01) << "at " << fps << " fps";
    EXPECT_LT(worstY, 0.01) << "at " << fps << " fps";
    EXPECT_LT(worstZ, 1e-4);
    EXPECT_NEAR(cameraAngles().x, kCameraAngle.x, 1e-4f);
}

// The spring is solved exactly for each frame length, so one tolerance has to hold from 33 ms
// frames down to 7 ms ones.
INSTANTIATE_TEST_SUITE_P(Fps, FollowSpring, ::testing::Values(30.0, 60.0, 144.0));

TEST_F(CameraTest, AnglesAreSmoothedAsPlainNumbersWithoutWrapping) {
    camera->CallStart();
    ASSERT_GT(HandOver(), 0);
    // The way from 18 to -5 crosses zero. An angle wrapped into 0 to 360 would jump to about 355
    // there and break the steady fall.
    camera->deltaAngle = {-5, 0, 0};
    float last = cameraAngles().x;
    bool monotonic = true;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float x = cameraAngles().x;
        // The small margins allow for float rounding; beyond them the angle may neither turn back
        // nor pass -5.
        monotonic = monotonic && x <= last + 1e-5f && x >= -5 - 1e-4f;
        last = x;
    }
    EXPECT_TRUE(monotonic);
    EXPECT_NEAR(cameraAngles().x, -5, 1e-3f);
}

TEST_F(CameraTest, OffsetRaisedForTheBalloonAndBackToItsBase) {
    camera->CallStart();
    ASSERT_GT(HandOver(), 0);
    // The argument is added to the base offset: with the runner on the ground the camera goes to 0
    // + 7 + 3 = 10.
    camera->UpdateDeltaPoint({0, 3, 0});
    Frames(120);
    EXPECT_NEAR(cameraPos().y, pos().y + kCameraPoint.y + 3, 1e-3f);
    camera->ResetDeltaPoint();
    // The offset is back at once, but the camera still needs frames to come down, so its height is
    // checked only after two seconds.
    EXPECT_EQ(camera->deltaPoint, kCameraPoint);
    Frames(120);
    EXPECT_NEAR(cameraPos().y, pos().y + kCameraPoint.y, 1e-3f);
}

// ---------------------------------------------------------------- ceiling

enum class Overhead { none, jumper, rocket, cable, flyScene, bonusHidden, gatePoint };

// One height and situation of the runner; lowered is how far below the usual 7 units above the
// runner the camera should settle.
struct CeilingCase {
    const char* name;
    float y;
    bool itemsAllowed;  // false: a roof or tunnel is overhead
    Overhead also;
    float lowered;
};

class CeilingRule : public CameraTest, public ::testing::WithParamInterface<CeilingCase> {};

// Under a roof the camera is lowered by the runner's height above a base, divided by 2.5, as long
// as that height is within 15. The base is -1, or -20.7 for a runner below it. At 13.5 this gives
// 14.5 / 2.5 = 5.8, so the camera settles at 13.5 + 7 - 5.8 = 14.7.
TEST_P(CeilingRule, CameraComesDownAsTheRunnerClimbsUnderARoof) {
    const CeilingCase& c = GetParam();
    camera->CallStart();
    ASSERT_GT(HandOver(), 0);
    // A short follow time lets the camera settle within the 60 frames, whatever height the case
    // starts from.
    camera->timeFollow = 0.05f;
    HeroController* standing = StandingRunner({0, c.y, 0});
    Modules::allowUseHoverbike = c.itemsAllowed;
    switch (c.also) {
        case Overhead::jumper:
            Modules::useJumper = true;
            break;
        case Overhead::rocket:
            Modules::useRocket = true;
            break;
        case Overhead::cable:
            Modules::useCable = true;
            break;
        case Overhead::flyScene:
            Modules::statusGame = StatusGame::flyScene;
            break;
        case Overhead::bonusHidden:
            standing->hideMeshBonus = true;
            break;
        // The point stands at the runner's own height under the same roof, so the only difference
        // from the roof case is that the followed object is not the runner.
        case Overhead::gatePoint: {
            GameObject* point = world.CreateObject("GatePoint");
            point->transform().SetPosition({0, c.y, 0});
            camera->SetObjectFollow(point);
            break;
        }
        case Overhead::none:
            break;
    }
    Frames(60);
    EXPECT_NEAR(cameraPos().y, c.y + kCameraPoint.y - c.lowered, 1e-3f);
}

// The height cases probe both ends of the range: 14.5 is 15.5 above the base and gets no lowering,
// while -6 is 14.7 above the lower base and gets 14.7 / 2.5 = 5.88. The others repeat the height
// of 4 with one thing that switches the rule off.
INSTANTIATE_TEST_SUITE_P(
    Cases, CeilingRule,
    ::testing::Values(CeilingCase{"open_sky", 4, true, Overhead::none, 0},
                      CeilingCase{"roof", 4, false, Overhead::none, 2},  // (4 + 1) / 2.5
                      CeilingCase{"roof_near_the_top", 13.5f, false, Overhead::none, 5.8f},
                      CeilingCase{"roof_above_the_range", 14.5f, false, Overhead::none, 0},
                      CeilingCase{"roof_below_ground_height", -10, false, Overhead::none, 4.28f},  // base -20.7
                      CeilingCase{"roof_well_below", -6, false, Overhead::none, 5.88f},
                      CeilingCase{"roof_between_the_bases", -3, false, Overhead::none, 0},  // -3 > -20.7 + 15
                      CeilingCase{"trampoline", 4, false, Overhead::jumper, 0},
                      CeilingCase{"jet_pack", 4, false, Overhead::rocket, 0},
                      CeilingCase{"cable_ride", 4, false, Overhead::cable, 0},
                      CeilingCase{"balloon", 4, false, Overhead::flyScene, 0},
                      CeilingCase{"bonus_road_hidden", 4, false, Overhead::bonusHidden, 0},
                      CeilingCase{"following_a_gate", 4, false, Overhead::gatePoint, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fixed shots

TEST_F(CameraTest, FixedShotHoldsWhateverHappensThenFollowsWithTheCurrentTime) {
    camera->CallStart();
    ASSERT_GT(HandOver(), 0);
    Frames(60);
    const Vec3 shot{0, 19.5f, -5.5f}, shotAngle{25, 0, 0};
    // The third argument is the hold in seconds, the fourth the follow time set with it.
    camera->SetPointAngle(shot, shotAngle, 1.5f, 1);
    EXPECT_FALSE(camera->allowFollow);
    EXPECT_FLOAT_EQ(camera->timeFollow, 1);
    EXPECT_EQ(cameraPos(), shot);
    EXPECT_EQ(cameraAngles(), shotAngle);

    Frames(30);
    hero->MoveRight(true);  // a lane change resets the follow time meanwhile
    EXPECT_FLOAT_EQ(camera->timeFollow, kCameraTimeFollow);
    bool held = true;
    const double released = RunUntil(
        [&] {
            // The releasing frame already moves the camera, so the shot is compared only while
            // following is still off.
            held = held && (camera->allowFollow || (cameraPos() == shot && cameraAngles() == shotAngle));
            return camera->allowFollow;
        },
        3);
    EXPECT_TRUE(held);
    // The 30 frames run before the wait are half a second of the hold and are added back.
    EXPECT_NEAR(released + 0.5, 1.5, 1.5 / 60);

    // Settled before the shot, so the follow starts from rest.
    Spring sx{shot.x, 0}, sy{shot.y, 0};
    // The frame that released the hold already followed once.
    sx.Step(Goal().x, kCameraTimeFollow, 1.0 / 60);
    sy.Step(Goal().y, kCameraTimeFollow, 1.0 / 60);
    double worst = 0;
    for (int i = 0; i < 30; ++i) {
        // Compared before stepping, because camera and springs have both already taken the
        // releasing frame.
        worst = std::max({worst, std::fabs(sx.x - cameraPos().x), std::fabs(sy.x - cameraPos().y)});
        Frames(1);
        sx.Step(Goal().x, kCameraTimeFollow, 1.0 / 60);
        sy.Step(Goal().y, kCameraTimeFollow, 1.0 / 60);
    }
    EXPECT_LT(worst, 0.02);
}

TEST_F(CameraTest, MenuResetEndsAHold) {
    camera->CallStart();
    ASSERT_GT(HandOver(), 0);
    camera->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1);
    camera->CallStart();
    EXPECT_TRUE(camera->allowFollow);
    // A release left pending would switch following on later, in the middle of the menu.
    EXPECT_FALSE(camera->IsInvoking("StartAllowFollow"));
    EXPECT_FLOAT_EQ(camera->timeFollow, kCameraTimeFollow);
}

// ---------------------------------------------------------------- links and dump

TEST_F(CameraTest, RunnerAndLifecycleLinksReachTheMainCamera) {
    ASSERT_TRUE(Links::setTimeFollow && Links::resetTimeFollow);
    ASSERT_TRUE(Links::cameraCallStart);
    EXPECT_EQ(CameraController::Main(), camera);
    Links::setTimeFollow(0.7f);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.7f);
    Links::resetTimeFollow();
    EXPECT_FLOAT_EQ(camera->timeFollow, kCameraTimeFollow);
    // Moved away first, because the camera already stands at its template point and a link that
    // did nothing would pass.
    cameraObject->transform().SetPosition({1, 2, 3});
    Links::cameraCallStart();
    EXPECT_EQ(cameraPos(), kCameraPoint);
}

TEST_F(CameraTest, DumpHoldsEveryFieldByNameWithPositionAndAngles) {
    camera->CallStart();
    ASSERT_GT(HandOver(), 0);
    Frames(10);
    const nlohmann::json all = StateDump::Collect();
    ASSERT_TRUE(all.contains("camera"));
    const nlohmann::json& c = all["camera"];
    const std::vector<std::string> names = {
        "timeFollow",  "originTimeFollow", "originDeltaPoint", "originPoint",    "originAngle",  "deltaPoint",
        "deltaAngle",  "mesStartFollow",   "velocityPoint",    "velocityRotate", "objectFollow", "heightBasic",
        "heightUnder", "numConver",        "heightMaxAllow",   "allowFollow",    "position",     "angles"};
    for (const std::string& n : names) EXPECT_TRUE(c.contains(n)) << n;
    // The names prove that nothing is missing, the count that nothing unlisted was added; a new
    // field needs its name here too.
    EXPECT_EQ(c.size(), names.size());
    EXPECT_EQ(c["objectFollow"], "Hero");
    EXPECT_EQ(c["mesStartFollow"], true);
    EXPECT_FLOAT_EQ(c["heightUnder"].get<float>(), -20.7f);
    EXPECT_FLOAT_EQ(c["position"][1].get<float>(), cameraPos().y);
    EXPECT_FLOAT_EQ(c["angles"][0].get<float>(), cameraAngles().x);
}

}  // namespace
}  // namespace td::test
