// The autoplay bot's eyes: what stands in each lane ahead (physics queries
// read as a player reads the track), the prizes, the boss's shots.
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayRules.h"
#include "content/FlyerModels.h"
#include "content/WorldContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"

namespace td {

using namespace autoplay;

// ---------------------------------------------------------------- reading rules

Autoplay::Sight Autoplay::Classify(float yMin, float yMax, bool slopedFace) {
    if (yMax <= kBelowFeet) return Sight::Below;
    if (slopedFace) return Sight::Ramp;
    if (yMax <= kJumpable) return Sight::Low;
    if (yMin >= kRollable) return Sight::High;
    return Sight::Solid;
}

void Autoplay::MarkClimbable(std::vector<Obstacle>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].sight != Sight::Ramp) continue;
        float reach = list[i].zFar;
        for (size_t j = 0; j < list.size(); ++j) {
            Obstacle& o = list[j];
            if (o.sight == Sight::Below || o.sight == Sight::Ramp) continue;
            // Under the ramp's face: its own body, part of the climb.
            if (o.sight != Sight::Climb && o.zNear >= list[i].zNear - 0.5f && o.zFar <= list[i].zFar + 0.5f) {
                o.sight = Sight::Climb;
                continue;
            }
            if (o.sight != Sight::Solid && o.sight != Sight::Climb) continue;
            // Starts on the ramp or where the last climbable thing ends.
            if (o.zNear >= list[i].zNear - 0.5f && o.zNear <= reach + kCoupling) {
                o.sight = Sight::Climb;
                reach = std::max(reach, o.zFar);
            }
        }
    }
}

// ---------------------------------------------------------------- eyes

void Autoplay::Look(HeroController& hero, double frameTime) {
    World* world = World::Current();
    if (!world) return;
    const int barrier = world->LayerIndex(kLayerBarrier);
    const int item = world->LayerIndex(kLayerItem);
    const int terrain = world->LayerIndex(kLayerTerrain);
    const Vec3 at = hero.transform().position();

    // The ground under the feet: what the runner stands on, or (in the air)
    // the lower of the last footing and what is under it now. Stepping off
    // the end of a train is not a jump, but the ground to watch is the one
    // it drops to.
    const bool grounded = hero.doneJumpHero && !hero.checkFalling && !hero.mesStartJump;
    RaycastHit under;
    const bool seenUnder =
        barrier >= 0 && terrain >= 0 &&
        Physics::Raycast({at.x, at.y + 0.3f, 0}, Vec3::Down(), under, 30.0f,
                         LayerMask{(1u << barrier) | (1u << terrain)}, QueryTriggerInteraction::Ignore);
    if (grounded) {
        ground_ = seenUnder ? std::min(at.y, under.point.y) : at.y;
    } else if (seenUnder) {
        ground_ = std::min(ground_, under.point.y);
    }

    height_ = std::max(0.0f, at.y - ground_);
    rise_ = frameTime > 0 ? (at.y - lastY_) / static_cast<float>(frameTime) : 0.0f;
    lastY_ = at.y;
    airborne_ = !grounded || height_ > 0.3f;
    // Each lane's footing where a lane change would end: from a train's roof
    // a lane of open track is a drop.
    for (int l = -1; l <= 1; ++l) {
        floorDrop_[l + 1] = 0;
        RaycastHit foot;
        const Vec3 from{static_cast<float>(l) * kLaneWidth, ground_ + 0.3f,
                        std::max(trackSpeed_, kMinTrackSpeed) * kLaneMove};
        if (barrier >= 0 && terrain >= 0 &&
            Physics::Raycast(from, Vec3::Down(), foot, 30.0f, LayerMask{(1u << barrier) | (1u << terrain)},
                             QueryTriggerInteraction::Ignore))
            floorDrop_[l + 1] = std::max(0.0f, ground_ - foot.point.y);
    }

    for (auto& l : lanes_) l.clear();
    nowSeen_.clear();
    const int runnerLane = LaneOf(at.x);
    if (barrier >= 0) {
        const float radius = (kLookAhead - kLookBehind) * 0.5f + 2.0f;
        const Vec3 centre{0, ground_ + 1.5f, (kLookAhead + kLookBehind) * 0.5f};
        Physics::OverlapSphere(centre, radius, seen_, LayerMask{1u << barrier}, QueryTriggerInteraction::Ignore);
        for (Collider* c : seen_) {
            const Bounds b = c->bounds();
            const float x = b.center.x;
            if (std::fabs(x) > kTrackEdge) continue;
            const int lane = LaneOf(x);
            if (std::fabs(x - static_cast<float>(lane) * kLaneWidth) > kLaneSlack) continue;
            Obstacle o;
            o.lane = lane;
            o.zNear = b.min().z;
            o.zFar = b.max().z;
            if (o.zFar < kLookBehind || o.zNear > kLookAhead) continue;
            o.yMin = b.min().y - ground_;
            o.yMax = b.max().y - ground_;
            o.id = c->gameObject()->id();
            // A face that tilts up toward the runner is a ramp: one ray at
            // knee height on this collider alone.
            bool sloped = false;
            if (o.yMax > kJumpable && o.yMin < kRollable) {
                RaycastHit hit;
                const float laneX = static_cast<float>(lane) * kLaneWidth;
                const Vec3 from{laneX, ground_ + 0.5f, std::max(o.zNear, kLookBehind) - 2.0f};
                if (c->Raycast(from, Vec3::Forward(), hit, o.zFar - from.z + 1.0f))
                    sloped = hit.normal.y > kSlopedNormalY;
            }
            o.sight = Classify(o.yMin, o.yMax, sloped);
            // Only up on the climb: from the ground beside or past a ramp,
            // the trains it led onto are walls again.
            if (o.sight != Sight::Below && lane == runnerLane && at.y > b.min().y + 0.5f)
                for (const Known& k : known_)
                    if (k.id == o.id) {
                        o.sight = k.sight;
                        break;
                    }
            // Closing speed: the track's, or faster for what drives at us,
            // from where it stood last frame (smoothed: the obstacles' own
            // moves come in fixed steps, so single frames are jumpy).
            float speed = trackSpeed_;
            for (const Track& t : lastSeen_)
                if (t.id == o.id) {
                    const float measured =
                        frameTime > 0 ? (t.zNear - o.zNear) / static_cast<float>(frameTime) : trackSpeed_;
                    speed = t.speed * 0.7f + measured * 0.3f;
                    break;
                }
            nowSeen_.push_back({o.id, o.zNear, speed});
            o.speed = std::max({std::min(speed, 3 * trackSpeed_), trackSpeed_, kMinTrackSpeed});
            lanes_[lane + 1].push_back(o);
        }
    }
    for (auto& l : lanes_) {
        std::sort(l.begin(), l.end(), [](const Obstacle& a, const Obstacle& b) {
            return a.zNear < b.zNear || (a.zNear == b.zNear && a.id < b.id);
        });
        MarkClimbable(l);
    }
    lastSeen_.swap(nowSeen_);
    // Remembered while underfoot too: a roof stays a roof over the gap to
    // the next one.
    knownNow_.clear();
    for (const auto& l : lanes_)
        for (const Obstacle& o : l) {
            Sight remembered = o.sight;
            if (o.sight == Sight::Below)
                for (const Known& k : known_)
                    if (k.id == o.id) remembered = k.sight;
            if (remembered == Sight::Ramp || remembered == Sight::Climb) knownNow_.push_back({o.id, remembered});
        }
    known_.swap(knownNow_);

    // The boss overhead and its shots: where each will cross the runner's line.
    shots_.clear();
    const GameObject* boss = Modules::bossFlyGame.Get();
    bossSeen_ = boss != nullptr;
    runnerX_ = at.x;
    if (boss) bossX_ = boss->transform().position().x;
    if (const int shotLayer = world->LayerIndex(kLayerShot); shotLayer >= 0) {
        Physics::OverlapSphere({at.x, at.y + 1, 15}, 24, seen_, LayerMask{1u << shotLayer},
                               QueryTriggerInteraction::Collide);
        for (Collider* c : seen_) {
            const Bounds b = c->bounds();
            if (b.center.z < -kRunnerHalfDepth - kShotRadius) continue;  // gone past
            // Its flight as it shows: coming down from a boss overhead, or level.
            const Rigidbody* body = c->attachedRigidbody();
            const float fall = body ? -body->velocity().y : 0.0f;
            shots_.push_back({b.center.x, b.center.z, b.center.y - ground_, fall});
        }
    }

    // Coins and prizes per lane, the near ones counting most.
    for (int i = 0; i < 3; ++i) coins_[i] = prizes_[i] = 0;
    if (item >= 0) {
        const bool flying = Flying();
        const float y = flying ? at.y : ground_ + 1.0f;
        const Vec3 centre{0, y, kItemsAhead * 0.5f};
        Physics::OverlapSphere(centre, kItemsAhead * 0.5f + 3.0f, seen_, LayerMask{1u << item},
                               QueryTriggerInteraction::Collide);
        for (Collider* c : seen_) {
            const ItemInformation* info = c->gameObject()->GetComponentInParent<ItemInformation>();
            if (!info || !info->enabled()) continue;
            if (info->heightItem && !flying) continue;
            const Bounds b = c->bounds();
            if (std::fabs(b.center.x) > kTrackEdge || b.center.z < 0 || b.center.z > kItemsAhead) continue;
            const int lane = LaneOf(b.center.x);
            const float weight = 1.0f / (1.0f + b.center.z / 25.0f);
            if (info->typeItem == TypeItems::coin)
                coins_[lane + 1] += weight;
            else
                prizes_[lane + 1] += weight * PrizeValue(info->typeItem);
        }
    }
}

float Autoplay::DropTime(const HeroController& hero) const {
    // The down flick throws the runner at the ground at 20 (scaled by the
    // game's pace and the runner's action speed) units a second.
    const float slam = 20.0f * std::max(Modules::speedGame, 0.1f) * std::max(hero.numSpeedAct, 0.1f);
    return height_ / slam;
}

float Autoplay::TimeTo(const Obstacle& o) const { return (o.zNear - kRunnerHalfDepth) / o.speed; }

bool Autoplay::LaneSafeToEnter(int lane, bool strict) const {
    if (lane < -1 || lane > 1) return false;
    if (ShotOnTheWay(lane)) return false;
    const float arrive = 2.0f / 60.0f + kLaneMove;
    const float drop = floorDrop_[lane + 1];
    const bool falls = drop > 1.0f;  // off a roof into a lower lane
    const bool air = airborne_ || falls;
    for (const Obstacle& o : lanes_[lane + 1]) {
        if (o.zFar <= -1.2f) continue;
        float need = arrive;
        if (o.sight == Sight::Below) {
            // Below the feet now, but not below where a drop ends.
            if (!falls || o.yMax <= kBelowFeet - drop) continue;
            need += 0.5f;
        } else if (o.sight == Sight::Climb || o.sight == Sight::Ramp) {
            // Standing on a ramp or train already: the rest of it is ground.
            if (o.zNear < 0 && o.yMax < kBelowFeet + 0.5f) continue;
        } else if (o.sight == Sight::Low || o.sight == Sight::High) {
            // From the air there is no jumping or rolling straight away.
            if (air) need += 0.45f;
        } else if (strict) {
            need += kLaneMove + 0.25f;  // time to move on again
        }
        if (o.zNear - kRunnerHalfDepth < o.speed * need + 1.0f) return false;
    }
    return true;
}

bool Autoplay::WayOn(int lane) const {
    const Obstacle* wall = nullptr;
    for (const Obstacle& o : lanes_[lane + 1])
        if (o.sight == Sight::Solid && o.zFar > -0.6f) {
            wall = &o;
            break;
        }
    if (!wall || TimeTo(*wall) > kDodgeHorizon + 0.5f) return true;
    // Round it: a neighbour with nothing solid alongside it from the moment
    // the move has to start until it is passed.
    const float from = wall->zNear - wall->speed * (kLaneMove + 0.3f);
    for (int n : {lane - 1, lane + 1}) {
        if (n < -1 || n > 1) continue;
        bool open = true;
        for (const Obstacle& o : lanes_[n + 1]) {
            const bool blocks = o.sight == Sight::Solid || o.sight == Sight::Climb || o.sight == Sight::Ramp;
            if (blocks && o.zNear < wall->zFar && o.zFar > from) open = false;
        }
        if (open) return true;
    }
    return false;
}

float Autoplay::LaneValue(int lane, int fromLane) const {
    float clear = kClearCap, hurdles = 0;
    for (const Obstacle& o : lanes_[lane + 1]) {
        if (o.zFar < -0.6f) continue;
        const float t = TimeTo(o);
        if (o.sight == Sight::Solid) {
            clear = std::min(clear, std::max(0.0f, t));
            break;
        }
        if ((o.sight == Sight::Low || o.sight == Sight::High) && t < 1.5f) hurdles += 1;
    }
    return clear * 10.0f - hurdles + coins_[lane + 1] * 1.5f + prizes_[lane + 1] -
           2.0f * static_cast<float>(std::abs(lane - fromLane));
}

float Autoplay::ShotArrival(const Shot& s) { return (s.z - kRunnerHalfDepth - kShotRadius) / kShotSpeed; }

float Autoplay::ShotHeightThere(const Shot& s) { return s.y - s.fall * std::max(0.0f, ShotArrival(s)); }

bool Autoplay::ShotHitsStanding(const Shot& s) {
    // Standing, or in a jump over a barrier when it comes.
    const float y = ShotHeightThere(s);
    return y > -kShotRadius && y < kJumpClears + kRunnerHeight + kShotRadius + 0.3f;
}

float Autoplay::ShotTimeIn(int lane) const {
    const float x = static_cast<float>(lane) * kLaneWidth;
    float t = 1e9f;
    for (const Shot& s : shots_)
        if (std::fabs(s.x - x) < kShotReach && ShotHitsStanding(s)) t = std::min(t, ShotArrival(s));
    return t;
}

bool Autoplay::ShotOnTheWay(int lane) const {
    // Where the runner will be across the track when each shot passes its
    // line, if it starts toward `lane` now (the flick acts in two frames).
    const float to = static_cast<float>(lane) * kLaneWidth;
    const float dir = to > runnerX_ ? 1.0f : -1.0f;
    const float span = std::fabs(to - runnerX_);
    for (const Shot& s : shots_) {
        if (!ShotHitsStanding(s)) continue;
        const float arrive = ShotArrival(s);
        // The shot takes a few hundredths of a second to pass the runner's depth.
        for (float t : {arrive - 0.04f, arrive, arrive + 0.04f}) {
            const float moved = std::min(span, kLaneWidth / kLaneMove * std::max(0.0f, t - 2.0f / 60.0f));
            if (std::fabs(runnerX_ + dir * moved - s.x) < kShotReach) return true;
        }
    }
    return false;
}

}  // namespace td
