// The engine: one world, its clock, input, physics, delayed calls and the
// order of one frame. Everything runs on this one thread.
//
// One frame, Frame(elapsed), in this order (the game relies on it):
//   1. Input      queued pointer and key events become this frame's input;
//                 Input systems run (the interface toolkit dispatches here).
//   2. Fixed      zero or more fixed steps of 0.02 s of game time, from an
//                 accumulator of whole ticks (at most maxFixedSteps a frame).
//                 Each: Start of new components, FixedUpdate of every live
//                 component, the physics step, then the contact and trigger
//                 callbacks gathered during it.
//   3. Update     Start of new components, then Update of every live one.
//   4. Delayed    delayed calls that are due (game time), then routines
//                 that may resume.
//   5. Animation  AfterUpdate systems: clip players, animators, particles,
//                 sound sources.
//   6. Late       LateUpdate of every live component.
//   7. Destroy    delayed destroys that are due, then every object destroyed
//                 during the frame is freed (OnDisable, OnDestroy).
//   8. Scene      a scene load asked for during the frame happens here.
// Rendering is the front door's business, after Frame() returns.
// Live component: on an object active in the hierarchy, enabled, started;
// walked in creation order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/Scheduler.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"

namespace td {

class PhysicsWorld;

struct EngineConfig {
    float fixedStep = 0.02f;
    int maxFixedSteps = 8;
    float maxDeltaTime = 0.25f;  // a stall longer than this is not caught up
    uint64_t seed = 1;
};

class Engine {
public:
    enum class Phase { Input, AfterUpdate, AfterFrame };

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose world handles resolve against and Time reads.
    static Engine* Current();

    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Rng& random() { return random_; }
    const EngineConfig& config() const { return config_; }

    // Runs one frame that took `elapsed` real seconds.
    void Frame(double elapsed);

    // Per-frame services outside the component model (toolkit, animation, audio).
    int AddSystem(Phase phase, std::function<void()> fn);
    void RemoveSystem(int id);

    // Scenes by name: a builder makes the scene's objects.
    void RegisterScene(const std::string& name, std::function<void(Engine&)> build);
    // Loads at the end of the current frame (now, when called between frames
    // with immediate set): every object not kept across scenes is destroyed.
    void LoadScene(const std::string& name, bool immediate = false);
    const std::string& activeScene() const { return activeScene_; }

    // Asks the front door to stop after this frame (the settings' quit).
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void RunSystems(Phase p);
    void DoLoadScene(const std::string& name);

    EngineConfig config_;
    World world_;
    Scheduler scheduler_;
    Input input_;
    std::unique_ptr<PhysicsWorld> physics_;
    Clock clock_;
    Rng random_;
    long long accumulatorUs_ = 0;
    struct System {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    int nextSystem_ = 1;
    std::map<std::string, std::function<void(Engine&)>> scenes_;
    std::string pendingScene_, activeScene_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
    World* previousWorld_ = nullptr;
};

}  // namespace td
