// The physics world: every collider and body of the engine, the fixed step
// and the contact events it gathers.
//
// One step, Step(dt):
//   1. Bodies: pending moves, forces and gravity; dynamic bodies integrate
//      their velocity and move (sleeping and kinematic ones do not).
//   2. Volumes: every simulated collider's world shape, from its transform.
//   3. Pairs: a sweep along the axis the volumes spread most on finds those
//      that overlap or lie within contactOffset. A pair counts when at
//      least one side has a body (not the same body on both sides) and the
//      layers collide. Either side a trigger: a trigger pair. Otherwise a
//      solid pair, which needs a dynamic body on one side: kinematic and
//      static volumes pass through each other without a word.
//   4. Push-out: dynamic bodies leave the solid volumes they sank into and
//      lose the velocity that drove them in. No bounce, no friction.
//   5. Events: pairs that began touching give enters, pairs that stopped
//      give exits carrying the contact seen last. A solid contact has one
//      point: the middle of the patch where the volumes meet once pushed
//      apart. A collider that was disabled, or whose object was
//      deactivated, stops touching: its pairs end with exits. A destroyed
//      object's pairs end silently, as do those of a collider freed between
//      steps: nobody hears an exit from something that no longer exists.
// DispatchEvents() then calls OnCollisionEnter/Exit and OnTriggerEnter/Exit
// on the live components of the collider's object and, when different, of
// its body's object, for both sides, pairs in the joining order of their
// colliders. A callback may move, hide or destroy anything: an object
// destroyed meanwhile neither gets nor causes further callbacks.
//
// Deterministic: colliders and bodies are visited in the order they joined,
// pairs sorted by that order; nothing depends on addresses or clocks.
// The steady state allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/World.h"

namespace td {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The newest live world; colliders and bodies join it when enabled.
    static PhysicsWorld* Current();

    Vec3 gravity{0, -9.81f, 0};
    // Volumes closer than this count as touching, so resting contacts hold.
    float contactOffset = 0.01f;
    bool queriesHitTriggers = true;
    int solverIterations = 2;
    // Fixed steps below a body's sleep threshold before it sleeps.
    int stepsToSleep = 20;

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    void Step(float dt);
    void DispatchEvents();

    // Queries against the volumes as they are now (not as of the last step).
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers) const;
    // Every hit, nearest first; returns the count.
    int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance, LayerMask mask,
                   QueryTriggerInteraction triggers) const;
    // Colliders that overlap or touch the sphere, in the order they joined.
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                      QueryTriggerInteraction triggers) const;

    // Pairs touching after the last step (solid and trigger).
    size_t TouchingPairCount() const { return pairs_.size(); }
    bool AreTouching(const Collider* a, const Collider* b) const;
    long long stepCount() const { return steps_; }

    // Membership, kept by the components themselves. A member collider is
    // looked at by steps and queries only while enabled, so pools of
    // sleeping objects cost nothing.
    void Add(Collider* c);
    void Remove(Collider* c);
    void SetEnabled(Collider* c, bool on);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    Rigidbody* FindBody(const Collider* c) const;

private:
    struct Proxy {
        Collider* collider = nullptr;  // nullptr: free slot
        uint32_t serial = 0;           // joining order, never reused
        bool live = false;             // simulated this step
        bool inSweep = false;          // listed in sweep_
        int enabledAt = -1;            // index in enabled_, -1 while disabled
        bool trigger = false;
        int layer = 0;
        Rigidbody* body = nullptr;
        int nextOfBody = -1;         // next proxy of the same body this step
        mutable int queryLayer = 0;  // the object's layer, for queries (see QueryLayers)
        phys::WorldShape shape;
    };
    struct Pair {
        uint64_t key = 0;    // serials, lower first
        int a = -1, b = -1;  // proxies, a has the lower serial
        bool trigger = false;
        phys::ShapeContact contact;  // normal from a to b
        Vec3 relativeVelocity{};     // b's velocity minus a's
    };
    enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        phys::ShapeContact contact;
        Vec3 relativeVelocity;
    };

    void IntegrateBodies(float dt);
    void RefreshProxies();
    void FindPairs();
    void ResolvePenetrations();
    void EmitEvents();
    void UpdateSleep();
    bool BodyIsDynamic(const Rigidbody* b) const;
    Vec3 BodyVelocity(const Rigidbody* b) const;
    void MoveBody(Rigidbody* b, Vec3 delta);
    void Deliver(const Event& e, bool sideA);
    bool QueryAccepts(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) const;
    // Brings the proxies' query layers up to date when any layer changed,
    // so that a query passes over colliders outside its mask at the cost
    // of one look at the proxy.
    void QueryLayers() const;

    std::vector<Proxy> proxies_;
    std::vector<int> freeProxies_;
    std::vector<int> sweep_;    // live proxies by the low end of their bounds
    std::vector<int> enabled_;  // proxies whose collider is enabled, in no order
    std::vector<Rigidbody*> bodies_;
    std::vector<int> freeBodies_;
    std::vector<int> firstProxyOfBody_;
    std::vector<uint8_t> bodyMoved_;
    std::vector<Pair> pairs_, newPairs_;
    std::vector<Event> events_;
    uint32_t ignoreLayers_[32] = {};
    uint32_t nextSerial_ = 1;
    int sweepAxis_ = 0;
    mutable uint64_t layersSeen_ = 0;  // GameObject::LayerChanges() at the last QueryLayers
    long long steps_ = 0;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace td
