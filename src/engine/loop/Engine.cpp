/*
 * Drives the game one frame at a time and owns the parts that a frame passes through: world,
 * scheduler, input, physics and clock. Frame advances the clock first, so all the later stages
 * read the same times, then runs input, fixed steps, updates, delayed work, destroys and a pending
 * scene load in a fixed order. The Time functions read the clock of the current engine, which the
 * constructor sets and the destructor hands back to the one before.
 */
#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace td {

namespace {
Engine* gEngine = nullptr;
}

std::function<void(Component*)>& ComponentFreedHook();

Engine* Engine::Current() { return gEngine; }

Engine::Engine(EngineConfig config)
    : config_(config), physics_(std::make_unique<PhysicsWorld>()), random_(config.seed) {
    clock_.fixedDelta = config_.fixedStep;
    // Engines nest like a stack: each remembers the one it replaced, so the newest must be
    // destroyed first or a dead engine would become current again.
    previous_ = gEngine;
    previousWorld_ = World::Current();
    gEngine = this;
    World::SetCurrent(&world_);
    ComponentFreedHook() = [this](Component* c) { scheduler_.Forget(c); };
}

Engine::~Engine() {
    // Dropping routines runs the destructors of their locals, so it happens while this engine and
    // its world are still current.
    scheduler_.Clear();
    // scheduler_ is declared after world_ and so is destroyed before it; a component freed during
    // the world's teardown must not reach this scheduler through the hook.
    ComponentFreedHook() = nullptr;
    gEngine = previous_;
    World::SetCurrent(previousWorld_);
    if (gEngine) {
        Engine* e = gEngine;
        ComponentFreedHook() = [e](Component* c) { e->scheduler_.Forget(c); };
    }
}

int Engine::AddSystem(Phase phase, std::function<void()> fn) {
    systems_.push_back({nextSystem_, phase, std::move(fn)});
    return nextSystem_++;
}

void Engine::RemoveSystem(int id) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const System& s) { return s.id == id; }),
                   systems_.end());
}

void Engine::RunSystems(Phase p) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == p) systems_[i].fn();
}

void Engine::Frame(double elapsed) {
    // Written as a negated test so that NaN becomes 0 too, not just negative times.
    if (!(elapsed >= 0)) elapsed = 0;
    elapsed = std::min(elapsed, static_cast<double>(config_.maxDeltaTime));
    Clock& c = clock_;
    c.frame++;
    c.unscaledDelta = static_cast<float>(elapsed);
    c.deltaTime = static_cast<float>(elapsed * c.timeScale);
    // Real time adds the capped value: with the default limit, a stall of 2 s moves it on by 0.25
    // s.
    c.realTime += elapsed;
    c.gameTime += elapsed * c.timeScale;
    // Smoothed frame time: an exponential average of the scaled delta.
    c.smoothDelta = c.smoothDelta + (c.deltaTime - c.smoothDelta) * 0.2f;

    // 1. Input.
    input_.BeginFrame();
    RunSystems(Phase::Input);

    // 2. Fixed steps, in whole microsecond ticks so that sums never drift.
    const long long stepUs = std::llround(static_cast<double>(config_.fixedStep) * 1e6);
    accumulatorUs_ += std::llround(elapsed * c.timeScale * 1e6);
    int steps = 0;
    // With the default settings, 0.25 s at time scale 1 is 250000 ticks, or 12 steps of 20000.
    // Eight run, 90000 ticks remain, and the remainder below keeps 10000 of them, so four steps
    // are lost but the part step survives.
    while (accumulatorUs_ >= stepUs && steps < config_.maxFixedSteps) {
        accumulatorUs_ -= stepUs;
        ++steps;
        world_.FlushStarts();
        // While this is set, Time::deltaTime returns the fixed step, in FixedUpdate and in the
        // physics callbacks alike.
        c.inFixedStep = true;
        c.fixedSteps++;
        c.fixedTime += config_.fixedStep;
        world_.ForEachFixedUpdate([](Component* k) { k->FixedUpdate(); });
        physics_->Step(config_.fixedStep);
        physics_->DispatchEvents();
        c.inFixedStep = false;
    }
    if (accumulatorUs_ >= stepUs) accumulatorUs_ %= stepUs;  // too far behind: drop the rest

    // 3. Update.
    world_.FlushStarts();
    world_.ForEachUpdate([](Component* k) { k->Update(); });

    // 4. Delayed calls and routines.
    scheduler_.RunDueCalls(c.gameTime);
    scheduler_.ResumeRoutines(c.gameTime, c.realTime, c.frame);

    // 5. Animation, particles, sound.
    RunSystems(Phase::AfterUpdate);

    // 6. Late update.
    world_.ForEachLateUpdate([](Component* k) { k->LateUpdate(); });
    RunSystems(Phase::AfterFrame);

    // 7. Destroys.
    world_.TickDelayedDestroys(c.deltaTime);
    world_.FlushDestroyed();

    // 8. Scene change.
    if (!pendingScene_.empty()) {
        // The name is taken out before loading, so a scene builder may itself ask for another
        // scene, which then loads at the end of the next frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        DoLoadScene(name);
    }
}

void Engine::RegisterScene(const std::string& name, std::function<void(Engine&)> build) {
    scenes_[name] = std::move(build);
}

void Engine::LoadScene(const std::string& name, bool immediate) {
    // Refusing unknown names here matters because DoLoadScene looks the builder up with [], which
    // would insert an empty function and call it.
    if (!scenes_.count(name)) {
        TD_LOG_WARN("scene", "no scene named '%s'", name.c_str());
        return;
    }
    if (immediate)
        DoLoadScene(name);
    else
        pendingScene_ = name;
}

void Engine::DoLoadScene(const std::string& name) {
    world_.ClearScene();
    world_.FlushDestroyed();
    activeScene_ = name;
    TD_LOG_INFO("scene", "loading '%s'", name.c_str());
    scenes_[name](*this);
}

// ------------------------------------------------------------------ Time

namespace {
// Stands in when there is no engine, so Time can still be read; a time scale set on it does not
// carry over to an engine made later.
Clock gIdleClock;
Clock& ActiveClock() { return gEngine ? gEngine->clock() : gIdleClock; }
}  // namespace

float Time::deltaTime() {
    const Clock& c = ActiveClock();
    return c.inFixedStep ? c.fixedDelta : c.deltaTime;
}
float Time::unscaledDeltaTime() { return ActiveClock().unscaledDelta; }
float Time::smoothDeltaTime() { return ActiveClock().smoothDelta; }
float Time::fixedDeltaTime() { return ActiveClock().fixedDelta; }
// A float gets coarse as the game runs on: after 100000 s its steps are about 0.008 s. Use
// timeAsDouble for long spans.
float Time::time() { return static_cast<float>(ActiveClock().gameTime); }
double Time::timeAsDouble() { return ActiveClock().gameTime; }
float Time::unscaledTime() { return static_cast<float>(ActiveClock().realTime); }
float Time::timeScale() { return ActiveClock().timeScale; }
void Time::SetTimeScale(float s) { ActiveClock().timeScale = s < 0 ? 0 : s; }
long long Time::frameCount() { return ActiveClock().frame; }
int Time::targetFrameRate() { return ActiveClock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { ActiveClock().targetFrameRate = fps; }

namespace detail {
double NowGame() { return ActiveClock().gameTime; }
double NowReal() { return ActiveClock().realTime; }
long long NowFrame() { return ActiveClock().frame; }
}  // namespace detail

}  // namespace td
