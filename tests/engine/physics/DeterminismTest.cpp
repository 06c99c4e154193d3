// Same scene, same seed: the same motion and the same callbacks, bit for
// bit. And the step does not allocate once the scene has settled in.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "support/AllocationCount.h"

namespace td::test {
namespace {

// Builds a scene from a seed, runs it, and boils the run down to two hashes and a pair count, so
// that two runs can be compared with a few equalities. Simulate gives its colliders a Journal
// each; these write into one shared callback hash while the engine steps, and a second hash
// samples the moving bodies at intervals. Both hashes depend on order, so the same events in
// another sequence give another result. The last test drives the fixture's physics directly
// instead and counts allocations after a warm-up.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    // Xors each byte in before the wrapping multiply, so the same bytes in another order give
    // another hash.
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Takes the raw bytes, not the value, so even 0 and -0 count as different.
    void F(float f) { Bytes(&f, sizeof f); }
    void V(Vec3 v) { F(v.x), F(v.y), F(v.z); }
};

// Folds every callback, in order, into a running hash.
class Journal : public Component {
    TD_COMPONENT(Journal)
public:
    Fnv* out = nullptr;
    // Handed out in creation order and hashed in place of an address, which could differ between
    // two otherwise equal runs.
    int id = 0;
    void OnCollisionEnter(const Collision& c) override { Note(1, c); }
    void OnCollisionExit(const Collision& c) override { Note(2, c); }
    void OnTriggerEnter(Collider*) override { Mark(3); }
    void OnTriggerExit(Collider*) override { Mark(4); }

private:
    void Mark(int kind) {
        if (!out) return;
        out->Bytes(&id, sizeof id);
        out->Bytes(&kind, sizeof kind);
    }
    void Note(int kind, const Collision& c) {
        Mark(kind);
        // GetContact(0) needs at least one contact; an event without any still leaves its id and
        // kind through Mark.
        if (out && c.contactCount > 0) {
            out->V(c.GetContact(0).point);
            out->V(c.GetContact(0).normal);
            out->V(c.relativeVelocity);
        }
    }
};

struct Outcome {
    uint64_t state;
    uint64_t callbacks;
    long long touching;
};

// A walled pit of tumbling boxes, balls and capsules, a kinematic sweeper
// and a few trigger gates, all placed from the seed.
Outcome Simulate(uint64_t seed, int steps, float nudge = 0) {
    Engine engine(EngineConfig{0.02f, 8, 0.25f, seed});
    World& world = engine.world();
    Rng rng(seed);
    Fnv callbacks;
    std::vector<Rigidbody*> bodies;
    int nextId = 0;

    auto box = [&](Vec3 pos, Vec3 size, bool trigger) {
        GameObject* o = world.CreateObject("box");
        o->transform().SetPosition(pos);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        auto* j = o->AddComponent<Journal>();
        j->out = &callbacks;
        j->id = nextId++;
        return o;
    };
    // Centre -0.5 with height 1 puts the floor's top at y = 0; the side walls' inner faces stand
    // at x = -10 and x = 10.
    box({0, -0.5f, 0}, {20, 1, 20}, false);
    box({-10.5f, 3, 0}, {1, 8, 20}, false);
    box({10.5f, 3, 0}, {1, 8, 20}, false);
    box({0, 3, -10.5f}, {20, 8, 1}, false);
    box({0, 3, 10.5f}, {20, 8, 1}, false);
    for (int i = 0; i < 4; ++i) box({rng.Range(-8.0f, 8.0f), 1, rng.Range(-8.0f, 8.0f)}, {2, 2, 0.3f}, true);
    for (int i = 0; i < 12; ++i) box({rng.Range(-8.0f, 8.0f), 0.5f, rng.Range(-8.0f, 8.0f)}, {1, 1, 1}, false);

    for (int i = 0; i < 24; ++i) {
        // Braces evaluate their elements left to right, so the draws come in a fixed order; as
        // plain function arguments their order would be up to the compiler. An added or moved draw
        // shifts the ones after it.
        Vec3 pos{rng.Range(-8.0f, 8.0f), rng.Range(1.0f, 6.0f), rng.Range(-8.0f, 8.0f)};
        GameObject* o;
        int kind = rng.Range(0, 3);
        if (kind == 0) {
            o = box(pos, {rng.Range(0.5f, 1.5f), rng.Range(0.5f, 1.5f), rng.Range(0.5f, 1.5f)}, false);
        } else {
            o = world.CreateObject("round");
            o->transform().SetPosition(pos);
            if (kind == 1) {
                o->AddComponent<SphereCollider>()->radius = rng.Range(0.3f, 0.8f);
            } else {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->radius = rng.Range(0.3f, 0.6f);
                c->height = rng.Range(1.0f, 2.5f);
                c->direction = rng.Range(0, 3);
            }
            auto* j = o->AddComponent<Journal>();
            j->out = &callbacks;
            j->id = nextId++;
        }
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = rng.Range(0.5f, 3.0f);
        rb->SetVelocity({rng.Range(-6.0f, 6.0f), rng.Range(-2.0f, 6.0f), rng.Range(-6.0f, 6.0f)});
        rb->SetAngularVelocity({rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f)});
        bodies.push_back(rb);
    }
    // Comes after the last random draw, so a nudged run starts from the same scene except for one
    // velocity component of one body.
    if (nudge != 0) bodies[7]->SetVelocity(bodies[7]->velocity() + Vec3{nudge, 0, 0});

    GameObject* sweeper = box({-8, 1, 0}, {1, 2, 6}, false);
    Rigidbody* sweep = sweeper->AddComponent<Rigidbody>();
    sweep->isKinematic = true;

    // The state is folded in all along: bodies that end up jammed in a
    // corner forget how they got there.
    Fnv state;
    for (int s = 0; s < steps; ++s) {
        // Back and forth across the pit, stirring the bodies up again.
        float x = -8 + 16 * std::fabs(std::fmod(s * 0.005f, 2.0f) - 1.0f);
        // The target x is 8 at s = 0, about -8 at s = 200 and 8 again at s = 400, which is 0.08 a
        // step.
        sweep->MovePosition({x, 1, 0});
        engine.Frame(0.02);
        // Samples at s = 49, 99 and so on: 2000 steps give 40 samples, while fewer than 50 would
        // leave the hash at its starting value.
        if (s % 50 != 49) continue;
        for (Rigidbody* rb : bodies) {
            state.V(rb->transform().position());
            state.V(rb->velocity());
            Quat q = rb->transform().rotation();
            // The raw components go in, so q and -q differ here although they describe the same
            // rotation.
            state.F(q.x), state.F(q.y), state.F(q.z), state.F(q.w);
            bool asleep = rb->IsSleeping();
            state.Bytes(&asleep, 1);
        }
    }
    return {state.h, callbacks.h, static_cast<long long>(engine.physics().TouchingPairCount())};
}

TEST(PhysicsDeterminism, SameSeedSameStateBitForBit) {
    Outcome a = Simulate(42, 2000);
    Outcome b = Simulate(42, 2000);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.callbacks, b.callbacks);
    EXPECT_EQ(a.touching, b.touching);
    EXPECT_GT(a.touching, 0);  // the pit really is full of contacts
}

TEST(PhysicsDeterminism, DifferentInputDifferentState) {
    Outcome base = Simulate(42, 2000);
    Outcome otherSeed = Simulate(43, 2000);
    Outcome nudged = Simulate(42, 2000, 1e-3f);
    EXPECT_NE(base.state, otherSeed.state);
    EXPECT_NE(base.state, nudged.state);
    EXPECT_NE(base.callbacks, nudged.callbacks);
}

// The steady state of the step and its callbacks allocates nothing.
class Counter : public Component {
    TD_COMPONENT(Counter)
public:
    long n = 0;
    void OnCollisionEnter(const Collision&) override { ++n; }
    void OnCollisionExit(const Collision&) override { ++n; }
    void OnTriggerEnter(Collider*) override { ++n; }
    void OnTriggerExit(Collider*) override { ++n; }
};

TEST_F(PhysicsTest, SteadyStepsDoNotAllocate) {
    MakeBox("ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = MakeBox("crate", {i * 1.5f - 15, 2.0f + (i % 3), 0});
        o->AddComponent<Counter>();
        AddBody(o);
        GameObject* gate = MakeBox("gate", {i * 1.5f - 15, 0.5f, 3}, {1, 1, 0.2f}, true);
        gate->AddComponent<Counter>();
        GameObject* m = MakeBox("mover", {i * 1.5f - 15, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
        movers.push_back(AddBody(m, true));
    }
    // Movers shuttle through the gates: enters and exits every few steps.
    auto step = [&](int s) {
        for (size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->position();
            // z swings between 1 and 5 and crosses the gate at z = 3 twice in about 63 steps.
            // Adding i shifts each mover by one radian, which spreads the crossings over the
            // steps.
            movers[i]->MovePosition({p.x, 0.5f, 3 + 2 * std::sin(s * 0.1f + static_cast<float>(i))});
        }
        physics.Step(0.02f);
        physics.DispatchEvents();
    };
    for (int s = 0; s < 300; ++s) step(s);  // lets every list reach its size
    long allocations = 0;
    {
        test::AllocationCount count;
        // s carries on from 300, so the movers continue without a jump. The count is read inside
        // the block, before the checks below, which may allocate themselves.
        for (int s = 300; s < 600; ++s) step(s);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    long heard = 0;
    // The movers carry no Counter; their crossings are heard through the gates.
    for (GameObject* r : world.RootObjects())
        if (auto* c = r->GetComponent<Counter>()) heard += c->n;
    EXPECT_GT(heard, 100);  // the measured steps did deliver callbacks
}

}  // namespace
}  // namespace td::test
