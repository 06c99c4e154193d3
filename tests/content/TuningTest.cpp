// The feel of a run, computed from the tuning values and the rules that
// use them (no clocks): start speed, time to the cap, lane change, the
// ordinary jump, and the clips that go with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/CharacterContent.h"
#include "content/Tuning.h"
#include "core/Modules.h"
#include "engine/physics/PhysicsWorld.h"
#include "runner/HeroController.h"

namespace td::test {
namespace {

struct JumpResult {
    float airTime = 0;
    float peak = 0;
    float timeAbove = 0;  // seconds with the feet above the low barrier
};

// The ordinary jump as the runner plays it at a steady frame rate: the rise
// toward the peak at speedJump / timeBeginJump (the divisor growing 0.01 a
// frame up to 1.5), the hang, then the fall from a downward push under
// gravity back to the ground.
JumpResult SimulateJump(float fps) {
    Modules::ResetToDefaults();
    const HeroController defaults;
    const float dt = 1.0f / fps;
    const float speedJump = tuning::kNumSpeedAct * tuning::kSpeedJumpNormal;
    const float peak = tuning::kJumpNormalHeight;
    const float g = -PhysicsWorld().gravity.y;
    JumpResult r;
    float y = 0, t = 0, timeBegin = 1;
    auto step = [&](float newY) {
        y = newY;
        t += dt;
        if (y > tuning::kLowBarrierHeight) r.timeAbove += dt;
        r.peak = std::max(r.peak, y);
    };
    while (y < peak) {
        timeBegin = std::min(timeBegin + 0.01f, 1.5f);
        step(std::min(peak, y + dt * speedJump / timeBegin));
    }
    for (float hang = 0; hang < defaults.timeFallNormal; hang += dt) step(y);
    float v = 7 * Modules::speedGame * tuning::kNumSpeedAct;  // AddForceHero(7), downwards
    while (y > 0) {
        v += g * dt;
        step(std::max(0.0f, y - v * dt));
    }
    r.airTime = t;
    return r;
}

TEST(TuningTest, TrackStartsAtAboutTwentyFiveAndReachesItsCapInMinutes) {
    Modules::ResetToDefaults();
    const float start = tuning::kNumEditSpeed * Modules::speedGame * Modules::speedAddMoreUse;
    EXPECT_GE(start, 20.0f);
    EXPECT_LE(start, 30.0f);
    const float steps = (Modules::maxSpeedGame - Modules::speedGame) / tuning::kStepSpeedMove;
    const float seconds = steps * tuning::kTimeChangeSpeed;
    EXPECT_GE(seconds, 120.0f) << "not a sprint from the start";
    EXPECT_LE(seconds, 360.0f) << "the cap within a few minutes";
}

TEST(TuningTest, LaneChangeTakesAboutAFifthOfASecond) {
    const float seconds = tuning::kMoveLeftRight / (tuning::kNumSpeedAct * tuning::kSpeedMoveLeftRight);
    EXPECT_GE(seconds, 0.15f);
    EXPECT_LE(seconds, 0.25f);
    // The lean clip (played at 0.75) lasts about as long as the move.
    CharacterContent characters;
    AnimationClipRef left = characters.data().runnerClips.Find("Left");
    ASSERT_TRUE(left);
    const float played = left->length / (tuning::kNumSpeedAni * 0.75f);
    EXPECT_GE(played, seconds);
    EXPECT_LE(played, seconds * 2.0f);
}

TEST(TuningTest, JumpClearsAKneeHighBarrierInAboutTwoThirdsOfASecond) {
    for (float fps : {30.0f, 60.0f}) {
        SCOPED_TRACE(fps);
        const JumpResult j = SimulateJump(fps);
        EXPECT_GE(j.airTime, 0.5f);
        EXPECT_LE(j.airTime, 0.8f);
        EXPECT_GE(j.peak, tuning::kLowBarrierHeight * 2) << "clears a knee-high barrier with room";
        // At the start speed the feet stay above the barrier for well over a
        // barrier's depth plus the runner's.
        const float speed = tuning::kNumEditSpeed * Modules::speedGame;
        EXPECT_GE(j.timeAbove * speed, 6.0f);
    }
    // The jump clip, played at 1.75, lasts as long as the jump, so its
    // landing squash meets the ground.
    CharacterContent characters;
    AnimationClipRef jump = characters.data().runnerClips.Find("Jump");
    ASSERT_TRUE(jump);
    const float played = jump->length / (tuning::kNumSpeedAni * 1.75f);
    const float air = SimulateJump(60).airTime;
    EXPECT_NEAR(played, air, air * 0.2f);
}

TEST(TuningTest, IntroLastsLongEnoughForTheRunnerToReachItsPlace) {
    CharacterContent characters;
    AnimationClipRef intro = characters.data().runnerClips.Find("OhNo");
    ASSERT_TRUE(intro);
    // The run start walks the runner in at 7.5 units a second during the clip.
    EXPECT_GE(intro->length, -tuning::kPointShowHeroZ / 7.5f);
}

}  // namespace
}  // namespace td::test
