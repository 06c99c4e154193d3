/*
 * Simulates particle effects and steps the live ones each frame. OnEnable puts a system on a
 * shared list and OnDisable takes it off; the engine calls StepEngine, which passes both clock
 * deltas through FxSystem::Step to Simulate. Simulate ages and moves the first count_ entries of
 * pool_, then EmitDue works out how many births fall in the elapsed window and Spawn fills the
 * slots. Copying a system takes its settings but neither its particles nor its playback state.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/LiveList.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxCapacity = 100000;
constexpr float kShortestCycle = 0.05f;  // keeps a looping step bounded
constexpr float kMostCyclesPerStep = 4;

LiveList<ParticleSystem>& Live() {
    static LiveList<ParticleSystem> list;
    return list;
}

struct FxData {
    Rng seeds;
};

PerEngineSystem<FxData>& Installed() {
    static PerEngineSystem<FxData> installed;
    return installed;
}

void StepEngine(Engine& e, FxData&) { FxSystem::Step(e.world(), e.clock().deltaTime, e.clock().unscaledDelta); }

// Channel by channel, alpha included, so an over-lifetime colour tints and fades the start colour.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Every particle system on o and, if asked, on the objects below it.
template <class F>
void Walk(GameObject* o, bool withChildren, F& f) {
    if (!o) return;
    for (size_t i = 0; i < o->components().size(); ++i)
        if (auto* ps = ComponentCast<ParticleSystem>(o->components()[i].get())) f(ps);
    if (!withChildren) return;
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), true, f);
}

}  // namespace

// ------------------------------------------------------------------ life cycle

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      loop(o.loop),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      simulationSpace(o.simulationSpace),
      simulationSpeed(o.simulationSpeed),
      maxParticles(o.maxParticles),
      playOnAwake(o.playOnAwake),
      useUnscaledTime(o.useUnscaledTime),
      useAutoRandomSeed(o.useAutoRandomSeed),
      randomSeed(o.randomSeed),
      emissionEnabled(o.emissionEnabled),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      sizeOverLifetime(o.sizeOverLifetime),
      sizeAtBirth(o.sizeAtBirth),
      sizeAtDeath(o.sizeAtDeath),
      colorOverLifetime(o.colorOverLifetime),
      colorAtBirth(o.colorAtBirth),
      colorAtDeath(o.colorAtDeath) {}

// The list holds bare pointers, so this one must go even if OnDisable has not run.
ParticleSystem::~ParticleSystem() { Live().Remove(this); }

void ParticleSystem::OnEnable() {
    Live().Add(this);
    if (Engine* e = Engine::Current()) FxSystem::Install(*e);
    // The first time, Start plays it, once the template's settings are in.
    if (startedOnce_ && playOnAwake) StartPlaying();
}

// The Stopped check leaves alone a system that was already played, or played and paused, before
// its first Start.
void ParticleSystem::Start() {
    startedOnce_ = true;
    if (playOnAwake && state_ == State::Stopped) StartPlaying();
}

void ParticleSystem::OnDisable() {
    Live().Remove(this);
    // A hidden effect is gone; shown again it starts afresh.
    state_ = State::Stopped;
    emitting_ = false;
    count_ = 0;
}

// ------------------------------------------------------------------ control

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    // A system without an object has no children to walk, so the call applies to it alone.
    if (!gameObject()) {
        f(this);
        return;
    }
    Walk(gameObject(), withChildren, f);
}

void ParticleSystem::StartPlaying() {
    // Playing again while playing changes nothing, even for a one-shot that is only waiting for
    // its last particles. From Paused it resumes with time, delay and random state intact. Only
    // from Stopped does it rewind and reseed, and particles left over from the earlier run stay
    // alive.
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    rateCarry_ = 0;
    uint32_t seed = randomSeed;
    if (useAutoRandomSeed) {
        Engine* e = Engine::Current();
        // Each automatic start takes one number from the shared stream, so the order in which
        // systems start decides their seeds. Without an engine the seed is a fixed constant.
        seed = e ? FxSystem::SeedStream(*e).NextU32() : 0x5EEDu;
    }
    rng_.Seed(seed);
    EnsureCapacity();
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) { ps->StartPlaying(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) {
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem* ps) {
        // With StopEmitting the particles already born live on: Simulate keeps moving them while
        // count_ is above zero. Stopping a paused system therefore sets its frozen particles
        // moving again.
        ps->state_ = State::Stopped;
        ps->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->count_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) { ps->count_ = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    // A paused system counts as alive, even with no particles.
    auto check = [&](ParticleSystem* ps) { alive = alive || ps->state_ != State::Stopped || ps->count_ > 0; };
    if (!gameObject())
        check(const_cast<ParticleSystem*>(this));
    else
        Walk(gameObject(), withChildren, check);
    return alive;
}

// Works on a stopped system too, as Simulate goes on ageing particles in that state until none are
// left.
void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    Spawn(count);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSimulationSpace::World || !gameObject()) return p.position;
    const Transform& t = transform();
    return t.position() + t.rotation() * p.position;
}

// ------------------------------------------------------------------ simulation

void ParticleSystem::EnsureCapacity() {
    // Clamping before the cast turns a negative maxParticles into 0 instead of a huge size. A
    // changed limit takes effect at the next start, Emit or spawn; lowering it drops the particles
    // at the end of the array, and any resize invalidates spans taken from particles().
    const size_t cap = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxCapacity));
    if (pool_.size() == cap) return;
    pool_.resize(cap);
    pool_.shrink_to_fit();
    count_ = std::min(count_, cap);
}

void ParticleSystem::Spawn(int n) {
    if (n <= 0) return;
    EnsureCapacity();
    const bool world = simulationSpace == ParticleSimulationSpace::World && gameObject();
    Vec3 origin{};
    Quat rotation{};
    if (world) {
        origin = transform().position();
        rotation = transform().rotation();
    }
    // Slots are reused, so every field of the particle must be set here. The order of the random
    // draws is part of the result: reordering them changes what a given seed produces.
    for (int i = 0; i < n && count_ < pool_.size(); ++i) {
        Particle& p = pool_[count_++];
        p.age = 0;
        p.lifetime = startLifetime.Draw(rng_);
        const float speed = startSpeed.Draw(rng_);
        p.startSize = startSize.Draw(rng_);
        p.startColor = startColor.Draw(rng_);
        Vec3 pos{}, dir{0, 0, 1};
        switch (shape.type) {
            case ParticleShapeType::Point:
                break;
            case ParticleShapeType::Sphere: {
                // A uniform height z with a uniform angle spreads directions evenly over the
                // sphere. The max keeps a rounding error near the poles from reaching sqrt as a
                // negative number.
                const float z = rng_.Range(-1.0f, 1.0f);
                const float phi = rng_.Range(0.0f, 2 * kPi);
                const float r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {r * std::cos(phi), r * std::sin(phi), z};
                // The cube root fills the ball evenly by volume: a draw of 0.125 lands at half the
                // radius, and the ball inside that holds an eighth of the volume.
                pos = dir * (shape.radius * std::cbrt(rng_.Value()));
                break;
            }
            case ParticleShapeType::Cone: {
                const float u = std::sqrt(rng_.Value());  // uniform over the disc
                const float phi = rng_.Range(0.0f, 2 * kPi);
                const float c = std::cos(phi), s = std::sin(phi);
                pos = {u * c * shape.radius, u * s * shape.radius, 0};
                // The tilt grows with the distance from the centre: with angle 25, a particle at u
                // = 0.5 leans out by 12.5 degrees. It uses u rather than the position, so a radius
                // of 0 still gives a spread.
                const float tilt = shape.angle * kDeg2Rad * u;
                dir = {std::sin(tilt) * c, std::sin(tilt) * s, std::cos(tilt)};
                break;
            }
            case ParticleShapeType::Box:
                pos = {rng_.Range(-0.5f, 0.5f) * shape.boxSize.x, rng_.Range(-0.5f, 0.5f) * shape.boxSize.y,
                       rng_.Range(-0.5f, 0.5f) * shape.boxSize.z};
                break;
        }
        if (world) {
            // World-space particles take the object's pose once, at birth; later movement of the
            // object does not touch them.
            p.position = origin + rotation * pos;
            p.velocity = rotation * dir * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        // Newborns are not aged until the next step, so their birth size and colour must be
        // applied here.
        p.size = p.startSize * (sizeOverLifetime ? sizeAtBirth : 1.0f);
        p.color = colorOverLifetime ? Multiply(p.startColor, colorAtBirth) : p.startColor;
    }
}

void ParticleSystem::EmitDue(float from, float to) {
    if (!emissionEnabled) return;
    // Bursts of data-given sizes can add up beyond an int; the pool holds
    // at most kMaxCapacity anyway.
    int64_t n = 0;
    if (rateOverTime > 0) {
        // The fraction is carried over so that low rates still emit. At 10 a second with steps of
        // 0.25 s, the first gives 2.5: two are born and 0.5 is kept; the next reaches 3 and emits
        // three.
        rateCarry_ += rateOverTime * (to - from);
        const float whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        // Capped while still a float, because converting a float too large for an int is
        // undefined.
        n += static_cast<int>(std::min(whole, static_cast<float>(kMaxCapacity)));
    }
    // A cycle's first window includes its start, so a burst at 0 fires.
    const bool fromStart = from == 0;
    for (const ParticleBurst& b : bursts) {
        // A count of 0 or less still fires the burst once.
        const int cycles = std::clamp(b.cycles, 1, 1000);
        for (int c = 0; c < cycles; ++c) {
            const float t = b.time + static_cast<float>(c) * std::max(0.0f, b.interval);
            // The window excludes its start and includes its end, so a burst exactly on the border
            // of two steps fires once, in the earlier one. With time 1, cycles 3 and interval 0.5
            // the bursts fall at 1, 1.5 and 2.
            if ((t > from || (fromStart && t == from)) && t <= to) n += std::max(0, b.count);
        }
    }
    Spawn(static_cast<int>(std::min<int64_t>(n, kMaxCapacity)));
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused) return;
    dt *= simulationSpeed;
    // Written as a negation so that a not-a-number step is turned away along with zero and
    // negative ones.
    if (!(dt > 0)) return;  // a stopped clock freezes the effect
    if (state_ == State::Stopped && count_ == 0) return;

    // 1. Age and move what is there.
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    // Gravity points down in the world, so for local particles it is turned into the object's
    // axes; a tilted object would otherwise pull them sideways.
    if (simulationSpace == ParticleSimulationSpace::Local && gameObject())
        gravity = transform().InverseTransformDirection(gravity);
    const bool sizing = sizeOverLifetime, colouring = colorOverLifetime;
    for (size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle moves into this slot and i stays put, so that it too is aged in
            // this step.
            p = pool_[--count_];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (sizing || colouring) {
            const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
            if (sizing) p.size = p.startSize * Lerp(sizeAtBirth, sizeAtDeath, t);
            if (colouring) p.color = Multiply(p.startColor, Lerp(colorAtBirth, colorAtDeath, t));
        }
        ++i;
    }

    // 2. Emit what falls due.
    if (state_ == State::Playing && emitting_) {
        float remaining = dt;
        if (delayLeft_ > 0) {
            // The delay uses up only its share of the step: with 0.1 s left and a step of 0.25 s,
            // the remaining 0.15 s still emits.
            const float used = std::min(delayLeft_, remaining);
            delayLeft_ -= used;
            remaining -= used;
        }
        // The lower bound also lets the loop below end: a cycle of 0 would give spans of 0 and
        // never use up the remaining time.
        const float cycle = std::max(duration, kShortestCycle);
        // A step of many cycles (a huge speed, a long stall) emits only its
        // last few: the pool holds no more than those anyway, and walking
        // every cycle could take for ever.
        if (loop && remaining > cycle * kMostCyclesPerStep) remaining = cycle * kMostCyclesPerStep;
        while (remaining > 0 && emitting_) {
            // Cutting at the cycle's end means no window wraps round. With a looping duration of
            // 5, a step of 0.3 from 4.9 becomes 4.9 to 5 and then 0 to 0.2, so a burst at 0 fires
            // again.
            const float span = std::min(remaining, cycle - time_);
            EmitDue(time_, time_ + span);
            time_ += span;
            remaining -= span;
            if (time_ >= cycle) {
                if (loop)
                    time_ = 0;
                else
                    emitting_ = false;
            }
        }
    }

    // 3. A finished one-shot stops once its last particle is gone.
    if (state_ == State::Playing && !emitting_ && count_ == 0) state_ = State::Stopped;
}

// ------------------------------------------------------------------ the fx system

void FxSystem::Install(Engine& engine) {
    // Mixing a constant into the engine's seed gives effects a sequence of their own that still
    // repeats with that seed.
    Installed().Install(engine, Engine::Phase::AfterUpdate, &StepEngine,
                        FxData{Rng(engine.config().seed ^ 0xF0E1D2C3B4A59687ull)});
}

bool FxSystem::IsInstalled(const Engine& engine) { return Installed().IsInstalled(engine); }

// Installs the system when it is not there yet, so a seed can be drawn before any system has been
// enabled on this engine.
Rng& FxSystem::SeedStream(Engine& engine) {
    FxData* d = Installed().Find(engine);
    if (!d) {
        Install(engine);
        d = Installed().Find(engine);
    }
    return d->seeds;
}

void FxSystem::Step(World& world, float dt, float unscaledDt) {
    Live().ForEach([&](ParticleSystem* ps) {
        GameObject* o = ps->gameObject();
        // The list spans all worlds, so systems of other worlds are skipped here; their own
        // engine's step reaches them.
        if (!o || &o->world() != &world || !ps->IsActiveAndEnabled() || o->IsDestroyed()) return;
        ps->Simulate(ps->useUnscaledTime ? unscaledDt : dt);
    });
}

}  // namespace td
