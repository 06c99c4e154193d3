// The autoplay bot: a player made of code for demos, soaks and benchmarks.
//
// It sees the game the way a player does and touches it the way a finger
// does. Its eyes are physics queries ahead of the runner on the obstacle and
// pick-up layers (what stands in each lane, how high, how near, how fast it
// comes), the runner's own lane and stance, and the dialogs on screen. Its
// hand is the gesture synth: flicks for the four moves, a double tap for the
// hoverboard, taps on the menu and on the dialogs' buttons. It never writes
// game state.
//
// Each frame, before the engine runs it: Step() looks, decides and queues at
// most one gesture. It also keeps the score of every run it plays (score,
// coins, distance, power-ups, crashes by kind, frames, simulated seconds)
// and prints one line per run and a total at the end.
//
// Everything it does follows from what it sees, so the same seed gives the
// same run, frame for frame.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEnums.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UISystem.h"

namespace td {

class Collider;
class Engine;
class HeroController;

// How a run ended (or a second chance began): the runner's fall tells.
enum class CrashKind { Front, Back, Side, Caught, Fell, Shot, Count };
const char* CrashKindName(CrashKind k);

struct AutoplayRun {
    int number = 0;  // 1-based, in the order played
    double score = 0;
    int coins = 0;
    double distance = 0;  // scene units the track moved under the runner
    int powerUps = 0;     // power-ups that started (boards included)
    std::array<int, static_cast<size_t>(CrashKind::Count)> crashes{};
    int secondChances = 0;
    int stumbles = 0;
    long long frames = 0;
    double seconds = 0;     // simulated
    bool finished = false;  // false: the session ended during the run

    int CrashCount() const;
};

// One line for a run: "autoplay run N: score S coins C distance D power-ups P
// crashes K (front a, back b, side c, caught d, fell e, shot f) second-chances X
// stumbles Y frames F seconds T", with " (unfinished)" after a run the session
// cut short.
std::string AutoplayRunLine(const AutoplayRun& run);
// The total over runs: "autoplay total: runs N ..." with the same fields
// summed, and the mean simulated seconds per run.
std::string AutoplayTotalLine(const std::vector<AutoplayRun>& runs);

class Autoplay {
public:
    Autoplay();
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Before each frame of `frameTime` seconds: reads what the last frame
    // left, then queues this frame's gesture (if any) into `gestures`.
    void Step(Engine& engine, GestureSynth& gestures, double frameTime);

    // Closes a run in progress as unfinished. Call once, when the session ends.
    void Finish();

    // After this many simulated seconds of a run the bot tires: it stops
    // steering and lets second chances lapse, so the run ends at the next
    // obstacle and banks what it gathered (soaks need runs that end).
    // 0: never tires.
    void SetTireAfter(double seconds) { tireAfter_ = seconds; }
    bool Tired() const { return tireAfter_ > 0 && inRun_ && current_.seconds >= tireAfter_; }

    // Runs played so far (the one in progress is not among them until Finish).
    const std::vector<AutoplayRun>& runs() const { return runs_; }
    int completedRuns() const;
    bool inRun() const { return inRun_; }

    // Every run's line and the total, one line each.
    void PrintSummary(std::ostream& out) const;

    // The bot's own counters, for the state dump section "autoplay".
    nlohmann::json DumpJson() const;

    // ---- what the eyes report, public for the tests of the reading rules

    enum class Sight { Low, High, Solid, Ramp, Climb, Below };
    struct Obstacle {
        int lane = 0;
        float zNear = 0, zFar = 0;  // along the track, the runner at 0
        float yMin = 0, yMax = 0;   // relative to the runner's ground
        float speed = 0;            // closing speed, units per second
        Sight sight = Sight::Solid;
        uint64_t id = 0;
    };
    // How an obstacle reads from its box, relative to the ground the runner
    // runs on: below the feet, a low one to jump, a high one to roll under,
    // or a solid one (a sloped face that climbs is a ramp).
    static Sight Classify(float yMin, float yMax, bool slopedFace);
    // Ramps lead onto what starts where they end, and trains coupled end to
    // end lead on: those read as Climb, and so does the ramp's own body under
    // its face, however high it stands. `list` is one lane's, nearest first.
    static void MarkClimbable(std::vector<Obstacle>& list);

private:
    struct Eyes;
    void ReadRunState(double frameTime);
    void Look(HeroController& hero, double frameTime);
    // The run's decisions, one after another until one acts.
    void Play(HeroController& hero, GestureSynth& gestures, double frameTime);
    void Dialogs(GestureSynth& gestures, double frameTime);
    void Menu(GestureSynth& gestures, double frameTime);
    // The pages after a run; false when none is up.
    bool ResultPages(Engine& engine, GestureSynth& gestures, double frameTime);
    bool Flick(GestureSynth& gestures, SwipeDirection dir);
    // The screen as a player sees it: the elements a finger can touch, as
    // the state dump's "ui" section lists them, each read at most once a frame.
    struct Screen {
        std::vector<UIElementInfo> elements;  // reused
        bool read = false;
    };
    static const UIElementInfo* Find(Screen& screen, std::string_view name, ObjectHandle page, bool laidOut);
    // The element of that name shown now (inside `page` when it is given).
    const UIElementInfo* OnScreen(std::string_view name, ObjectHandle page = {});
    // The centre of such an element that a tap there reaches, aimed where
    // the screen last showed it (a control never yet laid out is not aimed at).
    bool TapTarget(std::string_view name, ObjectHandle page, Vec2& at);
    void BeginRun();
    void EndRun(bool finished);
    // Time until the obstacle's near face reaches the runner's front.
    float TimeTo(const Obstacle& o) const;
    // Whether a lane change into `lane` ends well: nothing arrives before the
    // runner does, nothing that cannot be jumped or rolled catches it in the
    // air, and (strict) a wall there leaves time to move on again.
    bool LaneSafeToEnter(int lane, bool strict) const;
    // Time the down flick takes to bring the runner from its height to the ground.
    float DropTime(const HeroController& hero) const;
    float LaneValue(int lane, int fromLane) const;
    // Seconds until the nearest boss shot flying at lane `lane` reaches the
    // runner (a large number when none does).
    float ShotTimeIn(int lane) const;
    // Whether a shot crosses the way from where the runner is to `lane`
    // while it moves there.
    bool ShotOnTheWay(int lane) const;
    // Whether a wall coming in `lane` leaves a neighbouring lane to go round
    // it by (true when no wall is near).
    bool WayOn(int lane) const;

    // ---- judgement: each decision reads this frame's moment; those that
    // return bool return true when they acted (the frame's gesture is taken).
    struct Moment {
        int lane = 0;         // the runner's lane, or the one it is moving to
        bool moving = false;  // a lane change (or the way back from one) still under way
        float lead = 0;       // seconds before a flick acts (its second frame)
        // What the runner's own lane holds (read when it is not in flight):
        const Obstacle* threat = nullptr;  // the nearest low, high or solid thing to answer
        const Obstacle* solid = nullptr;   // the nearest solid one
        bool rollingUnder = false;         // a high barrier is about to pass overhead
        bool holdLane = false;             // a lane change now would stand a rolling runner up
    };
    // Out of the way of a boss shot: a lane change, or a jump or roll when no
    // lane can be entered.
    bool DodgeShot(const HeroController& hero, GestureSynth& gestures, const Moment& now);
    // In flight: toward the lane with the most coins and prizes.
    void FlyForPickUps(GestureSynth& gestures, const Moment& now);
    void ReadOwnLane(Moment& now) const;
    // A wall near: into a neighbouring lane, or onto the board when none will do.
    bool GoRoundWall(GestureSynth& gestures, const Moment& now);
    // The lane step (-1, 1) that goes round the wall ahead, 0 for none.
    int StepRoundWall(const Moment& now) const;
    // A board in stock and none under way (the guide allows it from its lesson on).
    bool BoardReady() const;
    void RideBoard(GestureSynth& gestures);
    // A low barrier jumped (or a jump cut short to jump again), a high one rolled under.
    bool ClearBarrier(const HeroController& hero, GestureSynth& gestures, const Moment& now);
    // Nothing pressing: one lane toward the clearer, richer one.
    bool DriftToRicherLane(GestureSynth& gestures, const Moment& now);
    // The first run's lessons, each once the way is clear.
    void FollowGuide(const HeroController& hero, GestureSynth& gestures, const Moment& now, double frameTime);
    // A tap on the head-start button, when it is on screen.
    void UseHeadStart(GestureSynth& gestures);

    // ---- eyes (reused buffers: no allocation once warm)
    std::vector<Collider*> seen_;
    std::vector<Obstacle> lanes_[3];
    float coins_[3] = {};
    // The boss's shots in flight: across, and along the track (runner at 0).
    struct Shot {
        float x, z;
        float y, fall;  // height over the runner's ground, and its drop a second
    };
    // Seconds until a shot reaches the runner's line, how high over the
    // ground it passes there, and whether that is low enough to hit a
    // runner standing or jumping there.
    static float ShotArrival(const Shot& s);
    static float ShotHeightThere(const Shot& s);
    static bool ShotHitsStanding(const Shot& s);
    std::vector<Shot> shots_;
    bool bossSeen_ = false;
    float runnerX_ = 0;
    float bossX_ = 0;
    float prizes_[3] = {};
    struct Track {
        uint64_t id;
        float zNear;
        float speed;
    };
    std::vector<Track> lastSeen_, nowSeen_;
    // Ramps and what they lead onto, as last seen: once on a ramp its face
    // can no longer be seen from the front, and in the air every roof looks
    // like a wall, but a player still knows what they are running on.
    struct Known {
        uint64_t id;
        Sight sight;
    };
    std::vector<Known> known_, knownNow_;
    float ground_ = 0;  // height of what the runner runs on
    float height_ = 0;  // of the feet above that ground
    float rise_ = 0;    // the feet's vertical speed, units per second
    float lastY_ = 0;
    bool airborne_ = false;    // in a jump, or dropping off something
    float floorDrop_[3] = {};  // how far each lane's footing ahead lies below the runner's
    float trackSpeed_ = 25;    // measured from the segments' movement
    uint64_t segmentId_ = 0;
    float segmentZ_ = 0;
    bool segmentKnown_ = false;

    // ---- the screen: as shown now, and as last laid out
    Screen shown_, drawn_;

    // ---- hand
    int actionCooldownFrames_ = 0;
    int flickIndex_ = 0;
    double reaction_ = 0;  // seconds a dialog or the menu has stood still
    int lastTutorialStep_ = -1;
    double tutorialWait_ = 0;

    // ---- bookkeeping
    std::vector<AutoplayRun> runs_;
    AutoplayRun current_;
    double tireAfter_ = 0;
    bool inRun_ = false;
    StatusGame lastStatus_ = StatusGame::menu;
    bool flags_[9] = {};
    int lastDistanceEnemy_ = 0;
    long long decisions_[6] = {};  // left, right, up, down, board, taps
    long long shotDodges_ = 0;     // moves made to get out of a shot's way
    int lastShotHits_ = 0;
};

}  // namespace td
