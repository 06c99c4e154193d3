// The autoplay bot: eyes (physics queries), judgement (lanes, jumps, rolls,
// the board), hand (synthetic touches) and the run book.
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "content/FlyerModels.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/core/DumpValue.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "runner/GunShooterControl.h"
#include "runner/HeroController.h"
#include "ui/ButtonItemBuy.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"

namespace td {

namespace {

// ---- reading the track
constexpr float kLaneWidth = 5.0f;
constexpr float kLaneSlack = 2.5f;    // an obstacle's centre this far across still stands in the lane
constexpr float kTrackEdge = 6.5f;    // beyond: the side walls, never in a lane
constexpr float kLookAhead = 100.0f;  // what the fog lets a player see coming, and some
constexpr float kLookBehind = -1.5f;  // obstacles alongside still block a lane change
constexpr float kItemsAhead = 60.0f;
constexpr float kRunnerHalfDepth = 0.5f;
// A boss shot hits when it passes this close across the runner's middle
// (half the runner's width and the shot's radius), with some room.
constexpr float kShotReach = 2.0f;
constexpr float kShotRadius = 0.45f;
constexpr float kShotSpeed = 30.0f;
constexpr float kShotWatch = 0.7f;  // a shot nearer than this in time is dodged now
constexpr float kRunnerHeight = 2.0f;
constexpr float kJumpClears = 2.2f;  // the feet's height for most of a jump
constexpr float kRollTop = 1.0f;     // the top of a rolling runner
// Heights against the runner's ground (content: low barriers end at 1,
// high ones start at 1.4, trains stand 3.6).
constexpr float kBelowFeet = 0.35f;
constexpr float kJumpable = 1.3f;
constexpr float kRollable = 1.15f;
// A ramp's face tilts up toward the runner.
constexpr float kSlopedNormalY = 0.3f;
// Coupled trains and a ramp's own body start within this of where the last ended.
constexpr float kCoupling = 1.5f;
constexpr float kMinTrackSpeed = 10.0f;  // the intro stands still; timing never divides by nothing

// ---- timing, seconds (the moves themselves come from the runner's tuning)
constexpr float kJumpLead = 0.17f;      // feet clear a low barrier from about 0.1 s into a jump
constexpr float kRollLead = 0.12f;      // the roll squashes the runner at once and lasts 0.7 s
constexpr float kLaneMove = 0.22f;      // one lane at 25 units a second, and a little
constexpr float kDodgeHorizon = 1.4f;   // a solid obstacle nearer than this is dodged now
constexpr float kBoardHorizon = 0.45f;  // nowhere to go: the board takes the crash
constexpr float kClearCap = 3.0f;
constexpr float kLaneHysteresis = 4.0f;
constexpr double kReaction = 0.45;  // a player's pause before tapping a dialog
constexpr double kMenuPause = 0.6;
constexpr double kMenuRetry = 3.0;
constexpr double kTutorialPause = 0.8;

// ---- the finger, in reference pixels of the 480 x 800 screen
constexpr float kFlickLength = 100.0f;  // the game asks for about 50
// Flicks start at different spots, more than the double tap's 10 pixels
// apart and away from the centre where the double tap lands, so that two
// quick flicks never read as a double tap.
constexpr Vec2 kFlickStarts[] = {{-60, -40}, {60, -40}, {0, -100}, {-60, 40}, {60, 40}, {0, -160}};

HeroController* Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

bool Flying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

bool Tutorial() { return Modules::gameGuide == "YES"; }

bool Shown(ObjectHandle h) {
    GameObject* o = h.Get();
    return o && o->activeInHierarchy();
}

// The screen centre of a named button under a dialog, or false while it is
// not laid out on screen.
bool ButtonCentre(ObjectHandle dialog, const char* name, Vec2& at) {
    GameObject* root = dialog.Get();
    if (!root || !root->activeInHierarchy()) return false;
    Transform* t = root->transform().FindDeep(name);
    if (!t || !t->gameObject()->activeInHierarchy()) return false;
    const UIRect* rect = t->gameObject()->GetComponent<UIRect>();
    if (!rect) return false;
    const Rect2 r = rect->ScreenBounds();
    if (r.IsEmpty()) return false;
    at = r.center();
    return true;
}

// The in-run item button of a kind ("headStart"), on screen.
bool ItemButtonCentre(const char* code, Vec2& at) {
    GameObject* holder = Modules::containButtonBuy.Get();
    if (!holder || !holder->activeInHierarchy()) return false;
    Transform& t = holder->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        const ButtonItemBuy* button = child->GetComponentInChildren<ButtonItemBuy>();
        if (!button || button->codeItem != code || !button->gameObject()->activeInHierarchy()) continue;
        const UIRect* rect = button->gameObject()->GetComponent<UIRect>();
        if (!rect || rect->ScreenBounds().IsEmpty()) continue;
        at = rect->ScreenBounds().center();
        return true;
    }
    return false;
}

int LaneOf(float x) {
    const int lane = static_cast<int>(std::lround(x / kLaneWidth));
    return std::clamp(lane, -1, 1);
}

float PrizeValue(TypeItems k) {
    switch (k) {
        case TypeItems::key:
            return 25;
        case TypeItems::sneaker:
        case TypeItems::magnet:
        case TypeItems::jetpack:
        case TypeItems::trampoline:
        case TypeItems::xpoint:
        case TypeItems::hoverboard:
        case TypeItems::scoreBooster:
        case TypeItems::headStart:
        case TypeItems::hoverbike:
        case TypeItems::balloon:
        case TypeItems::mysteryBox:
        case TypeItems::roadBonus:
            return 12;
        case TypeItems::missions:
        case TypeItems::challenge:
        case TypeItems::boxBonus:
            return 4;
        default:
            return 0;
    }
}

// The flags whose rise means a power-up started, in a fixed order.
bool FlagOf(int i) {
    switch (i) {
        case 0:
            return Modules::useSkis;
        case 1:
            return Modules::usePower;
        case 2:
            return Modules::useMagnet;
        case 3:
            return Modules::useRocket;
        case 4:
            return Modules::useJumper;
        case 5:
            return Modules::useXPoint;
        case 6:
            return Modules::useCable;
        case 7:
            return Modules::useBonus;
        default:
            return Modules::statusGame == StatusGame::flyScene;  // the balloon
    }
}

CrashKind CrashOf(const HeroController* hero, bool shot) {
    if (shot) return CrashKind::Shot;
    if (!hero) return CrashKind::Fell;
    switch (hero->mesAniRunNow) {
        case TypeAniRun::dieFront:
            return CrashKind::Front;
        case TypeAniRun::dieBack:
            return CrashKind::Back;
        case TypeAniRun::dieBackScene:
            return CrashKind::Side;
        case TypeAniRun::dieCatch:
            return CrashKind::Caught;
        default:
            break;
    }
    switch (hero->statusHero) {
        case StatusHero::fallC:
            return CrashKind::Caught;
        case StatusHero::fallB:
            return CrashKind::Side;
        default:
            return CrashKind::Front;
    }
}

bool Playing(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect;
}

void AppendFields(std::string& s, double score, long long coins, double distance, long long powerUps,
                  const std::array<long long, static_cast<size_t>(CrashKind::Count)>& crashes, long long chances,
                  long long stumbles, long long frames, double seconds) {
    long long total = 0;
    for (long long c : crashes) total += c;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "score %.0f coins %lld distance %.0f power-ups %lld crashes %lld (front %lld, back %lld, side %lld, "
                  "caught %lld, fell %lld, shot %lld) second-chances %lld stumbles %lld frames %lld seconds %.2f",
                  std::nearbyint(score), coins, distance, powerUps, total, crashes[0], crashes[1], crashes[2],
                  crashes[3], crashes[4], crashes[5], chances, stumbles, frames, seconds);
    s += buf;
}

}  // namespace

const char* CrashKindName(CrashKind k) {
    switch (k) {
        case CrashKind::Front:
            return "front";
        case CrashKind::Back:
            return "back";
        case CrashKind::Side:
            return "side";
        case CrashKind::Caught:
            return "caught";
        case CrashKind::Fell:
            return "fell";
        case CrashKind::Shot:
            return "shot";
        case CrashKind::Count:
            break;
    }
    return "?";
}

int AutoplayRun::CrashCount() const {
    int n = 0;
    for (int c : crashes) n += c;
    return n;
}

std::string AutoplayRunLine(const AutoplayRun& run) {
    std::string s = "autoplay run " + std::to_string(run.number) + ": ";
    std::array<long long, static_cast<size_t>(CrashKind::Count)> crashes{};
    for (size_t i = 0; i < crashes.size(); ++i) crashes[i] = run.crashes[i];
    AppendFields(s, run.score, run.coins, run.distance, run.powerUps, crashes, run.secondChances, run.stumbles,
                 run.frames, run.seconds);
    if (!run.finished) s += " (unfinished)";
    return s;
}

std::string AutoplayTotalLine(const std::vector<AutoplayRun>& runs) {
    double score = 0, distance = 0, seconds = 0;
    long long coins = 0, powerUps = 0, chances = 0, stumbles = 0, frames = 0;
    std::array<long long, static_cast<size_t>(CrashKind::Count)> crashes{};
    for (const AutoplayRun& r : runs) {
        score += r.score;
        distance += r.distance;
        seconds += r.seconds;
        coins += r.coins;
        powerUps += r.powerUps;
        chances += r.secondChances;
        stumbles += r.stumbles;
        frames += r.frames;
        for (size_t i = 0; i < crashes.size(); ++i) crashes[i] += r.crashes[i];
    }
    std::string s = "autoplay total: runs " + std::to_string(runs.size()) + " ";
    AppendFields(s, score, coins, distance, powerUps, crashes, chances, stumbles, frames, seconds);
    char buf[64];
    std::snprintf(buf, sizeof buf, " mean-seconds-per-run %.2f",
                  runs.empty() ? 0.0 : seconds / static_cast<double>(runs.size()));
    s += buf;
    return s;
}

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

// ---------------------------------------------------------------- life

Autoplay::Autoplay() {
    seen_.reserve(256);
    for (auto& l : lanes_) l.reserve(64);
    lastSeen_.reserve(256);
    nowSeen_.reserve(256);
    known_.reserve(64);
    knownNow_.reserve(64);
    runs_.reserve(64);
    StateDump::AddSection("autoplay", [this] { return nlohmann::json{{"autoplay", DumpJson()}}; });
}

Autoplay::~Autoplay() { StateDump::RemoveSection("autoplay"); }

int Autoplay::completedRuns() const {
    int n = 0;
    for (const AutoplayRun& r : runs_) n += r.finished ? 1 : 0;
    return n;
}

void Autoplay::Finish() {
    if (inRun_) EndRun(false);
}

void Autoplay::BeginRun() {
    current_ = AutoplayRun{};
    current_.number = static_cast<int>(runs_.size()) + 1;
    inRun_ = true;
    for (int i = 0; i < 9; ++i) flags_[i] = FlagOf(i);
    lastDistanceEnemy_ = Modules::distanceEnemy;
}

void Autoplay::EndRun(bool finished) {
    current_.finished = finished;
    runs_.push_back(current_);
    inRun_ = false;
}

void Autoplay::PrintSummary(std::ostream& out) const {
    for (const AutoplayRun& r : runs_) out << AutoplayRunLine(r) << '\n';
    out << AutoplayTotalLine(runs_) << '\n';
}

nlohmann::json Autoplay::DumpJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["runs"] = static_cast<int>(runs_.size());
    j["inRun"] = inRun_;
    j["gestures"] = {{"left", decisions_[0]}, {"right", decisions_[1]}, {"up", decisions_[2]},
                     {"down", decisions_[3]}, {"board", decisions_[4]}, {"taps", decisions_[5]}};
    j["shotDodges"] = shotDodges_;
    const AutoplayRun& r = current_;
    nlohmann::json crashes = nlohmann::json::object();
    for (int i = 0; i < static_cast<int>(CrashKind::Count); ++i)
        crashes[CrashKindName(static_cast<CrashKind>(i))] = r.crashes[static_cast<size_t>(i)];
    j["run"] = {{"number", r.number},
                {"frames", r.frames},
                {"distance", DumpFloat(float(r.distance))},
                {"powerUps", r.powerUps},
                {"crashes", crashes},
                {"secondChances", r.secondChances},
                {"stumbles", r.stumbles},
                {"trackSpeed", DumpFloat(trackSpeed_)}};
    // What each run played so far brought in, for soaks that check the
    // profile's coin total against the coins banked at each game over.
    nlohmann::json played = nlohmann::json::array();
    for (const AutoplayRun& p : runs_)
        played.push_back({{"number", p.number},
                          {"coins", p.coins},
                          {"score", DumpFloat(float(p.score))},
                          {"seconds", DumpFloat(float(p.seconds))},
                          {"finished", p.finished}});
    j["played"] = played;
    return j;
}

// ---------------------------------------------------------------- one frame

void Autoplay::Step(Engine& engine, GestureSynth& gestures, double frameTime) {
    ReadRunState(frameTime);
    if (actionCooldownFrames_ > 0) --actionCooldownFrames_;

    const StatusGame status = Modules::statusGame;
    HeroController* hero = Runner();
    // A dialog over the game takes the finger first.
    if (Shown(Modules::mesSaveMeBox) || Shown(Modules::mesNotEnoughKey) || Shown(Modules::bonusFirstBox)) {
        // A tired player lets the second-chance offer run out.
        if (!(Tired() && Shown(Modules::mesSaveMeBox))) Dialogs(gestures, frameTime);
        return;
    }
    if (status == StatusGame::menu) {
        Menu(engine, gestures, frameTime);
        return;
    }
    if (status == StatusGame::over && ResultPages(engine, gestures, frameTime)) return;
    reaction_ = 0;
    if (!hero || engine.clock().timeScale == 0) return;
    if (Tired()) return;
    if (status == StatusGame::play || status == StatusGame::bonusEffect) {
        Look(*hero, frameTime);
        Play(*hero, gestures, frameTime);
    }
}

void Autoplay::ReadRunState(double frameTime) {
    const StatusGame status = Modules::statusGame;

    // The track's pace, from a segment seen in two frames running.
    float moved = 0;
    if (TerrainController* track = TerrainController::Main()) {
        bool found = false;
        for (ObjectHandle h : track->listShowTerrain) {
            GameObject* seg = h.Get();
            if (!seg || seg->id() != segmentId_) continue;
            const float z = seg->transform().position().z;
            if (segmentKnown_) moved = std::fabs(segmentZ_ - z);
            segmentZ_ = z;
            found = true;
            break;
        }
        if (!found) {
            segmentKnown_ = false;
            for (ObjectHandle h : track->listShowTerrain)
                if (GameObject* seg = h.Get()) {
                    segmentId_ = seg->id();
                    segmentZ_ = seg->transform().position().z;
                    segmentKnown_ = true;
                }
        } else {
            segmentKnown_ = true;
        }
    }
    if (frameTime > 0 && Playing(status)) {
        const float now = moved / static_cast<float>(frameTime);
        trackSpeed_ = trackSpeed_ * 0.8f + now * 0.2f;
    }

    if (!inRun_ && status != StatusGame::menu && lastStatus_ == StatusGame::menu) BeginRun();
    if (inRun_) {
        ++current_.frames;
        current_.seconds += frameTime;
        current_.distance += moved;
        if (status != StatusGame::menu) {
            current_.score = Modules::scorePlayer;
            current_.coins = Modules::coinPlayer;
        }
        for (int i = 0; i < 9; ++i) {
            const bool on = FlagOf(i);
            if (on && !flags_[i]) ++current_.powerUps;
            flags_[i] = on;
        }
        if (status == StatusGame::play && Modules::distanceEnemy < lastDistanceEnemy_) ++current_.stumbles;
        lastDistanceEnemy_ = Modules::distanceEnemy;

        const bool shot = ProjectileFire::hits != lastShotHits_;
        if (Playing(lastStatus_) && status == StatusGame::over)
            ++current_.crashes[static_cast<size_t>(CrashOf(Runner(), shot))];
        if (lastStatus_ == StatusGame::over && Playing(status)) ++current_.secondChances;
        if (status == StatusGame::menu) {
            // Straight from the run to the menu: the runner left the world.
            if (Playing(lastStatus_)) ++current_.crashes[static_cast<size_t>(CrashKind::Fell)];
            EndRun(true);
        }
    }
    lastStatus_ = status;
    lastShotHits_ = ProjectileFire::hits;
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

// ---------------------------------------------------------------- dialogs and the menu

void Autoplay::Dialogs(GestureSynth& gestures, double frameTime) {
    if (!gestures.Idle()) return;
    reaction_ += frameTime;
    if (reaction_ < kReaction) return;
    Vec2 at{};
    if (Shown(Modules::mesSaveMeBox)) {
        GameObject* box = Modules::mesSaveMeBox.Get();
        const MessageSaveMe* offer = box ? box->GetComponent<MessageSaveMe>() : nullptr;
        // Keys enough: buy the second chance. Otherwise the offer runs out.
        if (offer && offer->mesShow && Modules::totalKey >= Modules::SaveMePrice() &&
            ButtonCentre(Modules::mesSaveMeBox, "ButtonSaveMe", at)) {
            gestures.Tap(at);
            ++decisions_[5];
            reaction_ = -1.0;
        }
        return;
    }
    if (Shown(Modules::mesNotEnoughKey) && ButtonCentre(Modules::mesNotEnoughKey, "ButtonCancel", at)) {
        gestures.Tap(at);
        ++decisions_[5];
        reaction_ = -1.0;
        return;
    }
    if (Shown(Modules::bonusFirstBox) && ButtonCentre(Modules::bonusFirstBox, "ButtonBonusFirst", at)) {
        gestures.Tap(at);
        ++decisions_[5];
        reaction_ = -1.0;
    }
}

bool Autoplay::ResultPages(Engine& engine, GestureSynth& gestures, double frameTime) {
    // After a run: the high score and the mystery boxes go on at a tap
    // anywhere; the rankings page goes home to the menu, where the next run
    // starts.
    const bool tapAnywhere = Shown(Modules::containHighScore) || Shown(Modules::containOpenBox);
    Vec2 home{};
    const bool rankings = !tapAnywhere && ButtonCentre(Modules::containAchievement, "ButtonGoHome", home);
    if (!tapAnywhere && !rankings) return false;
    if (!gestures.Idle()) return true;
    reaction_ += frameTime;
    if (reaction_ < kMenuPause) return true;
    const Input& in = engine.input();
    gestures.Tap(rankings ? home : Vec2{in.screenWidth() * 0.5f, in.screenHeight() * 0.5f});
    ++decisions_[5];
    reaction_ = 0;
    return true;
}

void Autoplay::Menu(Engine& engine, GestureSynth& gestures, double frameTime) {
    PageMainGame* page = PageMainGame::Main();
    if (!page || !Shown(page->containUIMenu) || !gestures.Idle()) {
        reaction_ = 0;
        return;
    }
    reaction_ += frameTime;
    if (reaction_ < kMenuPause) return;
    // Tap to play, in the middle of the screen.
    const Input& in = engine.input();
    gestures.Tap({in.screenWidth() * 0.5f, in.screenHeight() * 0.5f});
    ++decisions_[5];
    reaction_ = kMenuPause - kMenuRetry;
}

}  // namespace td
