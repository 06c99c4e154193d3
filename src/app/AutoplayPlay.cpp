// The autoplay bot's judgement: which lane to take, when to jump, roll or
// ride the board, the boss's shots dodged, and the flicks that do it.
#include "app/Autoplay.h"
#include "app/AutoplayRules.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "runner/GunShooterControl.h"

namespace td {

using namespace autoplay;

bool Autoplay::DodgeShot(const HeroController& hero, GestureSynth& gestures, int lane, bool moving, float lead) {
    if (moving || ShotTimeIn(lane) > kShotWatch) return false;
    // Out of its line: a lane nothing blocks and no other shot is heading
    // for, away from the boss if both will do (it drifts after the runner).
    int best = 0;
    float bestValue = -1e9f;
    for (int step : {-1, 1}) {
        const int n = lane + step;
        if (n < -1 || n > 1 || !LaneSafeToEnter(n, false) || ShotTimeIn(n) < kLaneMove + 0.2f) continue;
        const float away = bossSeen_ ? std::fabs(static_cast<float>(n) * kLaneWidth - bossX_) : 0.0f;
        const float v = LaneValue(n, lane) + 4.0f * away;
        if (v > bestValue) {
            bestValue = v;
            best = step;
        }
    }
    if (best != 0) {
        ++shotDodges_;
        return Flick(gestures, best < 0 ? SwipeDirection::Left : SwipeDirection::Right);
    }
    // Boxed in: over one that comes in low, as late as the jump allows, or
    // under one that comes in high.
    const float t = ShotTimeIn(lane);
    float height = kRunnerHeight;
    for (const Shot& s : shots_)
        if (std::fabs(s.x - static_cast<float>(lane) * kLaneWidth) < kShotReach && ShotHitsStanding(s) &&
            ShotArrival(s) <= t + 0.01f)
            height = ShotHeightThere(s);
    if (height + kShotRadius < kJumpClears && t < lead + kJumpLead && hero.doneJumpHero && !hero.mesStartJump) {
        ++shotDodges_;
        return Flick(gestures, SwipeDirection::Up);
    }
    if (height - kShotRadius > kRollTop && t < lead + kRollLead + 0.1f && !hero.isDown) {
        ++shotDodges_;
        return Flick(gestures, SwipeDirection::Down);
    }
    return false;
}

// ---------------------------------------------------------------- judgement

void Autoplay::Play(HeroController& hero, GestureSynth& gestures, double frameTime) {
    if (!gestures.Idle() || actionCooldownFrames_ > 0) return;
    const int lane = std::clamp(hero.numberLaneNew, -1, 1);
    const bool moving = !hero.doneMoveLeftRight || !hero.doneBackHero;
    const float lead = 2.0f * static_cast<float>(frameTime);  // a flick acts in its second frame

    if (DodgeShot(hero, gestures, lane, moving, lead)) return;

    if (Flying()) {
        // Up there only the pick-ups matter.
        int best = lane;
        for (int l = -1; l <= 1; ++l)
            if (coins_[l + 1] + prizes_[l + 1] > coins_[best + 1] + prizes_[best + 1] + 0.5f) best = l;
        if (best != lane && !moving) Flick(gestures, best < lane ? SwipeDirection::Left : SwipeDirection::Right);
        return;
    }

    // The nearest thing in the runner's lane that it has to answer.
    const Obstacle* threat = nullptr;
    const Obstacle* solid = nullptr;
    bool rollingUnder = false;
    for (const Obstacle& o : lanes_[lane + 1]) {
        if (o.zFar < -kRunnerHalfDepth - 0.1f) continue;
        if (o.sight == Sight::Low || o.sight == Sight::High || o.sight == Sight::Solid) {
            if (!threat) threat = &o;
            if (o.sight == Sight::Solid && !solid) solid = &o;
            if (o.sight == Sight::High && TimeTo(o) < 0.5f) rollingUnder = true;
        }
    }

    // A lane change stands a rolling runner up: never under a high barrier
    // or just before one (the roll that clears it comes first).
    bool holdLane = false;
    for (const Obstacle& o : lanes_[lane + 1])
        if (o.sight == Sight::High && o.zFar > -1.0f && o.zNear - kRunnerHalfDepth < o.speed * kLaneMove + 1.0f)
            holdLane = true;

    // A wall ahead: to the best lane that can be entered, else the board.
    // A lane with a wall of its own just after is taken only when there is
    // no time left to wait for a better moment.
    if (solid && TimeTo(*solid) < kDodgeHorizon) {
        int best = 0;
        float bestValue = -1e9f;
        const bool lastMoment = TimeTo(*solid) < 2.0f / 60.0f + kLaneMove + 0.2f;
        for (bool strict : {true, false}) {
            if (holdLane || best != 0 || (!strict && !lastMoment)) break;
            for (int step : {-1, 1}) {
                const int n = lane + step;
                if (n < -1 || n > 1 || !LaneSafeToEnter(n, strict) || (strict && !WayOn(n))) continue;
                const float v = LaneValue(n, lane);
                if (v > bestValue) {
                    bestValue = v;
                    best = step;
                }
            }
        }
        if (best != 0 && !moving) {
            Flick(gestures, best < 0 ? SwipeDirection::Left : SwipeDirection::Right);
            return;
        }
        const bool boardReady = Modules::totalSkis > 0 && !Modules::useSkis && !Modules::useBonus &&
                                (!Tutorial() || Modules::stepGuide >= 4);
        if (best == 0 && boardReady && TimeTo(*solid) < kBoardHorizon + lead) {
            gestures.DoubleTap();
            ++decisions_[4];
            actionCooldownFrames_ = 2;
            return;
        }
    }

    const float drop = DropTime(hero);
    if (threat && threat->sight == Sight::Low) {
        const float t = TimeTo(*threat);
        // Coming down from a jump too soon to jump again in time, or too
        // low to pass over: down at once, then up again from the ground.
        const bool inJump = !hero.doneJumpHero || hero.mesStartJump;
        const float feetThere = height_ + rise_ * std::max(t, 0.0f);
        if (inJump && rise_ < 0 && !hero.isDown && t > 0 && feetThere < threat->yMax + 0.1f &&
            t <= drop + 3.0f * lead + kJumpLead) {
            Flick(gestures, SwipeDirection::Down);
            return;
        }
        if (t <= lead + kJumpLead && t > -0.1f && hero.doneJumpHero && !hero.mesStartJump) {
            Flick(gestures, SwipeDirection::Up);
            return;
        }
    }
    if (threat && threat->sight == Sight::High) {
        const float t = TimeTo(*threat);
        // From the air the roll starts once the runner is down.
        if (t <= lead + kRollLead + drop && !hero.isDown) {
            Flick(gestures, SwipeDirection::Down);
            return;
        }
    }

    // Nothing pressing: drift toward the clearer, richer lane.
    if (!moving && !rollingUnder && !holdLane) {
        int best = lane;
        float bestValue = LaneValue(lane, lane) + kLaneHysteresis;
        for (int l = -1; l <= 1; ++l) {
            if (l == lane) continue;
            const float v = LaneValue(l, lane);
            if (v > bestValue) {
                bestValue = v;
                best = l;
            }
        }
        if (best != lane) {
            const int next = lane + (best < lane ? -1 : 1);
            float nextClear = kClearCap;
            for (const Obstacle& o : lanes_[next + 1])
                if (o.sight == Sight::Solid && o.zFar > -0.6f) {
                    nextClear = TimeTo(o);
                    break;
                }
            if (LaneSafeToEnter(next, true) && WayOn(next) && nextClear > 0.6f) {
                Flick(gestures, best < lane ? SwipeDirection::Left : SwipeDirection::Right);
                return;
            }
        }
    }

    // The first run teaches the moves: do what the guide asks when the way is clear.
    if (Tutorial() && !moving && hero.doneJumpHero && (!threat || TimeTo(*threat) > 1.2f)) {
        if (Modules::stepGuide != lastTutorialStep_) {
            lastTutorialStep_ = Modules::stepGuide;
            tutorialWait_ = 0;
        }
        tutorialWait_ += frameTime;
        if (tutorialWait_ < kTutorialPause) return;
        tutorialWait_ = 0;
        switch (Modules::stepGuide) {
            case 0:
                Flick(gestures, lane > -1 ? SwipeDirection::Left : SwipeDirection::Right);
                break;
            case 1:
                Flick(gestures, lane < 1 ? SwipeDirection::Right : SwipeDirection::Left);
                break;
            case 2:
                Flick(gestures, SwipeDirection::Up);
                break;
            case 3:
                Flick(gestures, SwipeDirection::Down);
                break;
            case 4:
                gestures.DoubleTap();
                ++decisions_[4];
                actionCooldownFrames_ = 2;
                break;
            case 5: {
                // With head starts in stock the guide ends on the head-start button.
                Vec2 at{};
                if (ItemButtonCentre("headStart", at)) {
                    gestures.Tap(at);
                    ++decisions_[5];
                    actionCooldownFrames_ = 2;
                }
                break;
            }
            default:
                break;
        }
    }
}

bool Autoplay::Flick(GestureSynth& gestures, SwipeDirection dir) {
    Engine* e = Engine::Current();
    if (!e) return false;
    const Input& in = e->input();
    const Vec2 scale{in.screenWidth() / kGestureReferenceWidth, in.screenHeight() / kGestureReferenceHeight};
    const Vec2 centre{in.screenWidth() * 0.5f, in.screenHeight() * 0.5f};
    const Vec2 off = kFlickStarts[flickIndex_];
    flickIndex_ = (flickIndex_ + 1) % static_cast<int>(std::size(kFlickStarts));
    const Vec2 start{centre.x + off.x * scale.x, centre.y + off.y * scale.y};
    Vec2 d{};
    switch (dir) {
        case SwipeDirection::Left:
            d = {-kFlickLength * scale.x, 0};
            break;
        case SwipeDirection::Right:
            d = {kFlickLength * scale.x, 0};
            break;
        case SwipeDirection::Up:
            d = {0, kFlickLength * scale.y};
            break;
        case SwipeDirection::Down:
            d = {0, -kFlickLength * scale.y};
            break;
    }
    gestures.Down(start);
    gestures.Move(start + d);
    gestures.Up(start + d);
    ++decisions_[static_cast<int>(dir)];
    actionCooldownFrames_ = 1;
    return true;
}

}  // namespace td
