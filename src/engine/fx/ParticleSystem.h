// Particle effects: the simulation model. A renderer reads particles() and
// draws them; nothing here draws.
//
// A system plays for `duration` seconds (round again when `loop`), emitting
// `rateOverTime` particles a second plus its bursts, from its shape, with
// start values drawn from their min..max ranges. Particles live in one
// fixed-capacity array of maxParticles, sized when the system starts
// playing; emission past the capacity is dropped. Dead particles leave by
// swapping in the last one, so the order of particles() is not their age.
//
// The fx system steps every live particle system once a frame in the
// engine's AfterUpdate phase by the frame's game time (unscaled time when
// useUnscaledTime), times simulationSpeed. One step: every particle ages and
// moves (gravity first, then position += velocity x dt) and is removed when
// its age reaches its lifetime; then, if emitting, the playback time moves
// on and the particles due (rate and bursts crossed) are born at age 0.
// A non-looping system stops emitting at the end of its duration and stops
// playing when its last particle has died.
//
// Positions and velocities are in the system's simulation space: the
// object's local space (the particles move with it) or world space (they
// stay where they were born). Scale is not applied to particles.
//
// Randomness: each system has its own generator. With useAutoRandomSeed it
// is seeded, when the system starts, from the effects stream of the engine
// (a stream seeded from the engine's seed, so the game's own generator is
// never drawn from); otherwise from randomSeed on every start, so the
// effect repeats exactly. Same seed, same frames: same particles.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace td {

class Engine;
class World;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float size = 1;
    Color color;
    float age = 0;
    float lifetime = 1;
    // Values at birth, for the over-lifetime modules.
    float startSize = 1;
    Color startColor;
};

// A value drawn uniformly from min..max (both included); equal ends: a constant.
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a range
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Draw(Rng& rng) const { return min == max ? min : rng.Range(min, max); }
};

// A colour between two, by one uniform draw.
struct MinMaxColor {
    Color min, max;
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color c) : min(c), max(c) {}  // NOLINT
    constexpr MinMaxColor(Color a, Color b) : min(a), max(b) {}
    Color Draw(Rng& rng) const { return min == max ? min : Lerp(min, max, rng.Value()); }
};

// `count` particles at `time` seconds into each cycle, repeated `cycles`
// times `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShapeType { Point, Sphere, Cone, Box };

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;       // sphere, cone base
    float angle = 25;       // cone half-angle, degrees
    Vec3 boxSize{1, 1, 1};  // box
    // Sphere: inside the ball, moving outward. Cone: on a disc of radius
    // across the local x/y plane, moving along +z, tilted outward by up to
    // angle at the rim (any direction inside the cone when the radius is 0).
    // Box: inside the box, moving along +z. Point: at the origin along +z.
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
    TD_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);
    ~ParticleSystem() override;

    // Main.
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    MinMaxColor startColor{Color(1, 1, 1, 1)};
    float gravityModifier = 0;  // times 9.81 down, in world space
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    bool playOnAwake = true;  // play when first started and each time the object is shown again
    bool useUnscaledTime = false;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    ParticleShape shape;

    // Over lifetime: multipliers of the start values, linear from birth to death.
    bool sizeOverLifetime = false;
    float sizeAtBirth = 1, sizeAtDeath = 0;
    bool colorOverLifetime = false;
    Color colorAtBirth{1, 1, 1, 1}, colorAtDeath{1, 1, 1, 0};

    // withChildren: the particle systems on the objects below too.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, whether playing or not.
    void Emit(int count);
    // Advances by dt seconds (already scaled); the fx system calls this.
    void Simulate(float dt);

    // Playing: started and not stopped; a non-looping system stays playing
    // until its duration is over and its last particle has died.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped && count_ == 0; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Playing or with particles left (own and, withChildren, those below).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(count_); }
    float time() const { return time_; }  // into the current cycle, after the start delay

    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    // A particle's position in world space, whatever the simulation space.
    Vec3 WorldPosition(const Particle& p) const;

    // Settings from data, as content authors effects; unknown keys are
    // ignored, bad values keep their defaults (with a warning).
    void ApplyJson(const nlohmann::json& j);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void StartPlaying();
    void EnsureCapacity();
    void Spawn(int n);
    void EmitDue(float from, float to);

    std::vector<Particle> pool_;
    size_t count_ = 0;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;  // into the cycle
    float delayLeft_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    bool startedOnce_ = false;
    Rng rng_;
};

// Steps the live particle systems; installed on the current engine by the
// first system that becomes live.
class FxSystem {
public:
    static void Install(Engine& engine);
    static bool IsInstalled(const Engine& engine);
    static void Step(World& world, float dt, float unscaledDt);
    // The effects stream auto-seeded systems draw their seeds from.
    static Rng& SeedStream(Engine& engine);
};

}  // namespace td
