// The autoplay bot's judgement: which lane to take, when to jump, roll or
// ride the board, the boss's shots dodged, and the flicks that do it.
#include "app/Autoplay.h"
#include "app/AutoplayRules.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "runner/GunShooterControl.h"

namespace td {

using namespace autoplay;

// ---------------------------------------------------------------- judgement

// Each frame the decisions are asked in order of urgency, and the first
// that acts takes the finger: a shot about to hit, the pick-ups in flight,
// a wall ahead, a barrier to jump or roll under, a richer lane to drift to,
// and last the guide's lesson on the first run.
void Autoplay::Play(HeroController& hero, GestureSynth& gestures, double frameTime) {
    if (!gestures.Idle() || actionCooldownFrames_ > 0) return;
    Moment now;
    now.lane = std::clamp(hero.numberLaneNew, -1, 1);
    now.moving = !hero.doneMoveLeftRight || !hero.doneBackHero;
    now.lead = 2.0f * static_cast<float>(frameTime);  // a flick acts in its second frame

    if (DodgeShot(hero, gestures, now)) return;
    if (Flying()) {
        FlyForPickUps(gestures, now);
        return;
    }
    ReadOwnLane(now);
    if (GoRoundWall(gestures, now)) return;
    if (ClearBarrier(hero, gestures, now)) return;
    if (DriftToRicherLane(gestures, now)) return;
    FollowGuide(hero, gestures, now, frameTime);
}

bool Autoplay::DodgeShot(const HeroController& hero, GestureSynth& gestures, const Moment& now) {
    const int lane = now.lane;
    if (now.moving || ShotTimeIn(lane) > kShotWatch) return false;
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
    if (height + kShotRadius < kJumpClears && t < now.lead + kJumpLead && hero.doneJumpHero && !hero.mesStartJump) {
        ++shotDodges_;
        return Flick(gestures, SwipeDirection::Up);
    }
    if (height - kShotRadius > kRollTop && t < now.lead + kRollLead + 0.1f && !hero.isDown) {
        ++shotDodges_;
        return Flick(gestures, SwipeDirection::Down);
    }
    return false;
}

void Autoplay::FlyForPickUps(GestureSynth& gestures, const Moment& now) {
    // Up there only the pick-ups matter.
    const int lane = now.lane;
    int best = lane;
    for (int l = -1; l <= 1; ++l)
        if (coins_[l + 1] + prizes_[l + 1] > coins_[best + 1] + prizes_[best + 1] + 0.5f) best = l;
    if (best != lane && !now.moving) Flick(gestures, best < lane ? SwipeDirection::Left : SwipeDirection::Right);
}

void Autoplay::ReadOwnLane(Moment& now) const {
    const std::vector<Obstacle>& ahead = lanes_[now.lane + 1];
    // The nearest thing in the runner's lane that it has to answer.
    for (const Obstacle& o : ahead) {
        if (o.zFar < -kRunnerHalfDepth - 0.1f) continue;
        if (o.sight == Sight::Low || o.sight == Sight::High || o.sight == Sight::Solid) {
            if (!now.threat) now.threat = &o;
            if (o.sight == Sight::Solid && !now.solid) now.solid = &o;
            if (o.sight == Sight::High && TimeTo(o) < 0.5f) now.rollingUnder = true;
        }
    }
    // A lane change stands a rolling runner up: never under a high barrier
    // or just before one (the roll that clears it comes first).
    for (const Obstacle& o : ahead)
        if (o.sight == Sight::High && o.zFar > -1.0f && o.zNear - kRunnerHalfDepth < o.speed * kLaneMove + 1.0f)
            now.holdLane = true;
}

int Autoplay::StepRoundWall(const Moment& now) const {
    // A lane with a wall of its own just after is taken only when there is
    // no time left to wait for a better moment.
    int best = 0;
    float bestValue = -1e9f;
    const bool lastMoment = TimeTo(*now.solid) < 2.0f / 60.0f + kLaneMove + 0.2f;
    for (bool strict : {true, false}) {
        if (now.holdLane || best != 0 || (!strict && !lastMoment)) break;
        for (int step : {-1, 1}) {
            const int n = now.lane + step;
            if (n < -1 || n > 1 || !LaneSafeToEnter(n, strict) || (strict && !WayOn(n))) continue;
            const float v = LaneValue(n, now.lane);
            if (v > bestValue) {
                bestValue = v;
                best = step;
            }
        }
    }
    return best;
}

bool Autoplay::GoRoundWall(GestureSynth& gestures, const Moment& now) {
    // A wall ahead: to the best lane that can be entered, else the board.
    if (!now.solid || !(TimeTo(*now.solid) < kDodgeHorizon)) return false;
    const int step = StepRoundWall(now);
    if (step != 0 && !now.moving) {
        Flick(gestures, step < 0 ? SwipeDirection::Left : SwipeDirection::Right);
        return true;
    }
    if (step == 0 && BoardReady() && TimeTo(*now.solid) < kBoardHorizon + now.lead) {
        RideBoard(gestures);
        return true;
    }
    return false;
}

bool Autoplay::BoardReady() const {
    // The guide hands out the board only at its own lesson.
    return Modules::totalSkis > 0 && !Modules::useSkis && !Modules::useBonus &&
           (!Tutorial() || Modules::stepGuide >= 4);
}

void Autoplay::RideBoard(GestureSynth& gestures) {
    gestures.DoubleTap();
    ++decisions_[4];
    actionCooldownFrames_ = 2;
}

bool Autoplay::ClearBarrier(const HeroController& hero, GestureSynth& gestures, const Moment& now) {
    if (!now.threat) return false;
    const Obstacle& threat = *now.threat;
    const float t = TimeTo(threat);
    const float drop = DropTime(hero);
    if (threat.sight == Sight::Low) {
        // Coming down from a jump too soon to jump again in time, or too
        // low to pass over: down at once, then up again from the ground.
        const bool inJump = !hero.doneJumpHero || hero.mesStartJump;
        const float feetThere = height_ + rise_ * std::max(t, 0.0f);
        if (inJump && rise_ < 0 && !hero.isDown && t > 0 && feetThere < threat.yMax + 0.1f &&
            t <= drop + 3.0f * now.lead + kJumpLead) {
            Flick(gestures, SwipeDirection::Down);
            return true;
        }
        if (t <= now.lead + kJumpLead && t > -0.1f && hero.doneJumpHero && !hero.mesStartJump) {
            Flick(gestures, SwipeDirection::Up);
            return true;
        }
    }
    if (threat.sight == Sight::High) {
        // From the air the roll starts once the runner is down.
        if (t <= now.lead + kRollLead + drop && !hero.isDown) {
            Flick(gestures, SwipeDirection::Down);
            return true;
        }
    }
    return false;
}

bool Autoplay::DriftToRicherLane(GestureSynth& gestures, const Moment& now) {
    // Nothing pressing: drift toward the clearer, richer lane.
    if (now.moving || now.rollingUnder || now.holdLane) return false;
    const int lane = now.lane;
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
    if (best == lane) return false;
    // One lane at a time, and only into one that leaves time to move on.
    const int next = lane + (best < lane ? -1 : 1);
    float nextClear = kClearCap;
    for (const Obstacle& o : lanes_[next + 1])
        if (o.sight == Sight::Solid && o.zFar > -0.6f) {
            nextClear = TimeTo(o);
            break;
        }
    if (!LaneSafeToEnter(next, true) || !WayOn(next) || !(nextClear > 0.6f)) return false;
    Flick(gestures, best < lane ? SwipeDirection::Left : SwipeDirection::Right);
    return true;
}

void Autoplay::FollowGuide(const HeroController& hero, GestureSynth& gestures, const Moment& now, double frameTime) {
    // The first run teaches the moves: do what the guide asks when the way is clear.
    if (!Tutorial() || now.moving || !hero.doneJumpHero || (now.threat && !(TimeTo(*now.threat) > 1.2f))) return;
    if (Modules::stepGuide != lastTutorialStep_) {
        lastTutorialStep_ = Modules::stepGuide;
        tutorialWait_ = 0;
    }
    tutorialWait_ += frameTime;
    if (tutorialWait_ < kTutorialPause) return;
    tutorialWait_ = 0;
    const int lane = now.lane;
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
            RideBoard(gestures);
            break;
        case 5:
            // With head starts in stock the guide ends on the head-start button.
            UseHeadStart(gestures);
            break;
        default:
            break;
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
