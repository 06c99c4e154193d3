/*
 * Runs the fixed physics step for the colliders and bodies that have joined, gathers contact
 * events, and answers ray and sphere queries. Step moves bodies, refreshes proxies from
 * transforms, builds a sorted pair list, pushes solid overlaps apart, then compares that list with
 * the previous step's to queue enters and exits; DispatchEvents delivers them in a separate call.
 * Proxies and bodies sit in slot arrays whose indices the components hold, so slots are freed and
 * reused but not shifted. Collider serials, not slots, order the pairs and the query results.
 * Queries read each collider's present shape, not the one the step stored.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {

PhysicsWorld* gCurrent = nullptr;

// Sinking less than this is left alone, so resting bodies can doze off.
constexpr float kLinearSlop = 0.0005f;

// Applied to push-out moves as well as velocities, so a frozen axis is not shifted by a contact
// either.
Vec3 MaskPosition(Vec3 v, RigidbodyConstraints c) {
    if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

Vec3 MaskRotation(Vec3 w, RigidbodyConstraints c) {
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
    return w;
}

// Whether the ray's reach (a unit direction, up to maxDistance) can touch
// the box at all: the slab test, cheap beside the exact one it spares.
bool RayMayHit(const Bounds& b, Vec3 origin, Vec3 dir, float maxDistance) {
    // Starting at 0 rather than minus infinity rejects boxes wholly behind the origin. A ray along
    // +x from 0 with maxDistance 1 against a box spanning x 2 to 4 gives near 2 and far 1, so it
    // misses.
    float near = 0, far = maxDistance;
    const Vec3 lo = b.min(), hi = b.max();
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces must start between them. Dividing would give
        // infinity, and infinity times a zero offset is NaN, which would spoil the comparisons
        // below.
        if (d[i] == 0) {
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1 / d[i];
        float t0 = (l[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        // A little slack: the exact test decides the grazing cases.
        if (near > far + 1e-4f * (1 + far)) return false;
    }
    return true;
}

bool BodyLive(const Rigidbody* b) { return b->IsActiveAndEnabled() && !b->gameObject()->IsDestroyed(); }

// A body frozen in place is as good as immovable: the other side takes the
// whole push.
float InverseMass(const Rigidbody* b) {
    // All three axes must be frozen. With only one or two frozen the body keeps its normal weight,
    // and MaskPosition trims the push afterwards.
    if (HasFlag(b->constraints, RigidbodyConstraints::FreezePositionX) &&
        HasFlag(b->constraints, RigidbodyConstraints::FreezePositionY) &&
        HasFlag(b->constraints, RigidbodyConstraints::FreezePositionZ))
        return 0;
    // The floor keeps a zero or negative mass from dividing by zero or turning the push round;
    // such a body counts as extremely light.
    return 1.0f / std::max(b->mass, 1e-7f);
}

}  // namespace

// Worlds stack: the newest becomes current and remembers the one before, which the destructor puts
// back.
PhysicsWorld::PhysicsWorld() {
    previous_ = gCurrent;
    gCurrent = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive us (the engine frees its world after its
    // physics): they must not call back.
    for (Proxy& p : proxies_)
        if (p.collider) {
            p.collider->physics_ = nullptr;
            p.collider->proxy_ = -1;
        }
    for (Rigidbody* b : bodies_)
        if (b) {
            b->physics_ = nullptr;
            b->slot_ = -1;
        }
    // Only the current world hands the pointer back; destroying an older one leaves the newer one
    // current.
    if (gCurrent == this) gCurrent = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        // Both rows are written because FindPairs looks at one row only, whichever collider comes
        // first in the sweep. Ignoring layers 8 and 9 sets bit 9 in row 8 and bit 8 in row 9.
        ignoreLayers_[a] |= 1u << b;
        ignoreLayers_[b] |= 1u << a;
    } else {
        ignoreLayers_[a] &= ~(1u << b);
        ignoreLayers_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignoreLayers_[a] >> b) & 1u;
}

// ------------------------------------------------------------ membership

void PhysicsWorld::Add(Collider* c) {
    assert(c && !c->physics_);
    if (!c || c->physics_) return;
    int slot;
    if (!freeProxies_.empty()) {
        slot = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        slot = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    // A reused slot starts from defaults, so nothing of its former collider carries over. The
    // fresh serial puts the newcomer last in joining order even when its slot number is low.
    p = Proxy{};
    p.collider = c;
    p.serial = nextSerial_++;
    c->physics_ = this;
    c->proxy_ = slot;
    // Must come after physics_ and proxy_ are set, since SetEnabled ignores a collider that does
    // not point back to this world.
    SetEnabled(c, true);
}

void PhysicsWorld::SetEnabled(Collider* c, bool on) {
    if (!c || c->physics_ != this) return;
    Proxy& p = proxies_[static_cast<size_t>(c->proxy_)];
    // Read before the early return, so a layer changed while the collider was disabled is picked
    // up here; QueryLayers refreshes enabled proxies only.
    p.queryLayer = c->layer();
    if (on == (p.enabledAt >= 0)) return;
    if (on) {
        p.enabledAt = static_cast<int>(enabled_.size());
        enabled_.push_back(c->proxy_);
    } else {
        // Swap with the last entry and pop, so disabling costs the same however many are enabled.
        // With enabled_ holding 4, 7, 9, disabling slot 4 moves 9 to the front and leaves 9, 7.
        // When the collider is itself the last entry, the line for the moved proxy writes to this
        // same proxy, so the -1 has to be set at the end.
        const int last = enabled_.back();
        enabled_[static_cast<size_t>(p.enabledAt)] = last;
        proxies_[static_cast<size_t>(last)].enabledAt = p.enabledAt;
        enabled_.pop_back();
        p.enabledAt = -1;
    }
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || c->physics_ != this) return;
    int slot = c->proxy_;
    // Freed: its pairs end without a word (the other side cannot be told
    // about an object that no longer exists).
    auto uses = [slot](const Pair& p) { return p.a == slot || p.b == slot; };
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), uses), pairs_.end());
    newPairs_.erase(std::remove_if(newPairs_.begin(), newPairs_.end(), uses), newPairs_.end());
    // Queued events hold raw collider pointers, so those naming this one must go before
    // DispatchEvents reads them.
    events_.erase(std::remove_if(events_.begin(), events_.end(), [c](const Event& e) { return e.a == c || e.b == c; }),
                  events_.end());
    // Erased at once rather than at the next refresh: the slot may be reused before then, and a
    // stale entry would list the new collider under an inSweep flag that says it is absent.
    sweep_.erase(std::remove(sweep_.begin(), sweep_.end(), slot), sweep_.end());
    // Has to run before the proxy is reset, because it finds the entry in enabled_ through
    // enabledAt.
    SetEnabled(c, false);
    proxies_[static_cast<size_t>(slot)] = Proxy{};
    freeProxies_.push_back(slot);
    c->physics_ = nullptr;
    c->proxy_ = -1;
}

void PhysicsWorld::Add(Rigidbody* b) {
    assert(b && !b->physics_);
    if (!b || b->physics_) return;
    int slot;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
        bodies_[static_cast<size_t>(slot)] = b;
    } else {
        slot = static_cast<int>(bodies_.size());
        bodies_.push_back(b);
    }
    b->physics_ = this;
    b->slot_ = slot;
}

void PhysicsWorld::Remove(Rigidbody* b) {
    if (!b || b->physics_ != this) return;
    // The event itself stays, as its colliders still exist; they merely hear of no body on that
    // side.
    for (Event& e : events_) {
        if (e.bodyA == b) e.bodyA = nullptr;
        if (e.bodyB == b) e.bodyB = nullptr;
    }
    // Every proxy is searched, not just live ones, because a collider that left the simulation
    // keeps its body pointer until its exits are sent.
    for (Proxy& p : proxies_)
        if (p.body == b) p.body = nullptr;
    // The slot is emptied, not erased, so the slot_ of the other bodies stays right. Loops over
    // bodies_ must therefore skip nulls.
    bodies_[static_cast<size_t>(b->slot_)] = nullptr;
    freeBodies_.push_back(b->slot_);
    b->physics_ = nullptr;
    b->slot_ = -1;
}

// Climbs from the collider's own object to the root and returns the nearest enabled body. A
// disabled body is passed over and the climb goes on, so a body further up can take the collider.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
    if (!c || !c->gameObject()) return nullptr;
    // Bodies are few: compare owners rather than searching components.
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        for (Rigidbody* b : bodies_)
            if (b && b->gameObject() == o && b->enabled()) return b;
    }
    return nullptr;
}

bool PhysicsWorld::AreTouching(const Collider* a, const Collider* b) const {
    if (!a || !b || a->physics_ != this || b->physics_ != this) return false;
    // Builds the same key as FindPairs, lower serial in the high half, so the order of the
    // arguments does not matter: serials 7 and 3 give 3 above 7 either way. The binary search
    // relies on pairs_ being sorted by key.
    uint32_t sa = proxies_[static_cast<size_t>(a->proxy_)].serial, sb = proxies_[static_cast<size_t>(b->proxy_)].serial;
    if (sa > sb) std::swap(sa, sb);
    uint64_t key = (static_cast<uint64_t>(sa) << 32) | sb;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

// ------------------------------------------------------------ the step

bool PhysicsWorld::BodyIsDynamic(const Rigidbody* b) const { return b && !b->isKinematic; }

// A collider without a body counts as standing still. For a kinematic body this is the speed of
// its last requested move, not velocity_.
Vec3 PhysicsWorld::BodyVelocity(const Rigidbody* b) const {
    if (!b) return {};
    return b->isKinematic ? b->kinematicVelocity_ : b->velocity_;
}

// Each stage feeds the next: proxies read the transforms just moved, pairs read the proxies'
// shapes, and push-out corrects contact points before events copy them. A zero, negative or NaN dt
// leaves everything untouched, the step count included.
void PhysicsWorld::Step(float dt) {
    assert(dt > 0);
    if (!(dt > 0)) return;
    ++steps_;
    IntegrateBodies(dt);
    RefreshProxies();
    FindPairs();
    ResolvePenetrations();
    EmitEvents();
    UpdateSleep();
}

void PhysicsWorld::IntegrateBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        if (!b || !BodyLive(b)) continue;
        Transform& t = b->transform();
        // A requested rotation is applied before the branches below, so it also reaches kinematic
        // and sleeping bodies.
        if (b->hasRotateTarget_) {
            t.SetRotation(b->rotateTarget_);
            b->hasRotateTarget_ = false;
        }
        if (b->isKinematic) {
            b->accel_ = b->deltaV_ = Vec3{};
            b->kinematicVelocity_ = Vec3{};
            if (b->hasMoveTarget_) {
                // The move is turned into a velocity for contacts to use: 0.1 units in a 0.02 s
                // step reads as 5 units per second. It has to be computed before SetPosition, and
                // is zero in a step without a move target.
                b->kinematicVelocity_ = (b->moveTarget_ - t.position()) / dt;
                t.SetPosition(b->moveTarget_);
                b->hasMoveTarget_ = false;
            }
            continue;
        }
        b->kinematicVelocity_ = Vec3{};
        // For a dynamic body a move target is a plain jump: velocity_ is unchanged and no speed is
        // derived from it.
        if (b->hasMoveTarget_) {
            t.SetPosition(b->moveTarget_);
            b->hasMoveTarget_ = false;
        }
        if (b->sleeping_) {
            // Whatever was gathered for a body still asleep is dropped, so it does not burst out
            // when the body wakes later.
            b->accel_ = b->deltaV_ = Vec3{};
            continue;
        }
        Vec3 a = b->accel_;
        if (b->useGravity) a += gravity;
        // accel_ is spread over the step while deltaV_ counts in full. The new velocity then moves
        // the body: from rest with gravity -9.81 and dt 0.02, v becomes -0.1962 and the body drops
        // 0.003924 in this same step.
        Vec3 v = b->velocity_ + a * dt + b->deltaV_;
        b->accel_ = b->deltaV_ = Vec3{};
        // Clamped at zero so strong drag stops a body instead of reversing it: drag 60 at dt 0.02
        // would give a factor of -0.2.
        if (b->drag > 0) v *= std::max(0.0f, 1.0f - b->drag * dt);
        v = MaskPosition(v, b->constraints);
        b->velocity_ = v;
        if (!(v == Vec3{})) t.SetPosition(t.position() + v * dt);

        Vec3 w = b->angularVelocity_;
        if (b->angularDrag > 0) w *= std::max(0.0f, 1.0f - b->angularDrag * dt);
        w = MaskRotation(w, b->constraints);
        b->angularVelocity_ = w;
        float speed = w.Length();
        // The turn is multiplied on the left, so angularVelocity_ is about world axes. The speed
        // check also guards the division that makes the axis unit length.
        if (speed > 0) t.SetRotation(Quat::AngleAxis(speed * dt * kRad2Deg, w / speed) * t.rotation());
    }
}

void PhysicsWorld::RefreshProxies() {
    // Only enabled colliders can be live; those that were live last step and
    // are not now stay out of the sweep, so their pairs end with exits. A
    // collider that left keeps the body it had, needed for those exits.
    firstProxyOfBody_.assign(bodies_.size(), -1);
    // Disabled colliders are not in enabled_, so the loop below would not reach them; without this
    // they would stay live with an old shape.
    for (int s : sweep_) proxies_[static_cast<size_t>(s)].live = false;
    for (int e : enabled_) {
        Proxy& p = proxies_[static_cast<size_t>(e)];
        p.nextOfBody = -1;
        p.live = p.collider->IsSimulated();
        if (!p.live) continue;
        // Looked up afresh each step, so a changed parent or a body switched on or off takes
        // effect without notice.
        p.body = FindBody(p.collider);
        p.trigger = p.collider->isTrigger;
        p.layer = p.collider->layer();
        p.shape = p.collider->Shape();
        if (p.body) {
            size_t bs = static_cast<size_t>(p.body->slot_);
            // Pushes the proxy onto the front of its body's chain. If slots 2 and 5 share a body,
            // the head becomes 5, which points to 2, which ends in -1. MoveBody walks this chain.
            p.nextOfBody = firstProxyOfBody_[bs];
            firstProxyOfBody_[bs] = e;
        }
    }
    // The sweep keeps last step's order (nearly sorted still) for those that
    // stay; newcomers go at the end for the sort to place.
    size_t kept = 0;
    // Compacts in place: kept never passes the read position, so no unread entry is overwritten.
    for (int s : sweep_) {
        Proxy& p = proxies_[static_cast<size_t>(s)];
        if (p.live)
            sweep_[kept++] = s;
        else
            p.inSweep = false;
    }
    sweep_.resize(kept);
    for (int e : enabled_) {
        Proxy& p = proxies_[static_cast<size_t>(e)];
        if (p.live && !p.inSweep) {
            p.inSweep = true;
            sweep_.push_back(e);
        }
    }
}

void PhysicsWorld::FindPairs() {
    // Sweep and prune along the axis the volumes spread out most on (the
    // track's length, mostly). The order barely changes between steps, so
    // an insertion sort is nearly linear; ties go by joining order.
    double sum[3] = {}, sumSq[3] = {};
    double live = 0;
    for (int s : sweep_) {
        const Proxy& p = proxies_[static_cast<size_t>(s)];
        for (int k = 0; k < 3; ++k) {
            double c = p.shape.bounds.center[k];
            sum[k] += c;
            sumSq[k] += c * c;
        }
        live += 1;
    }
    if (live > 1) {
        double spread[3];
        // Variance of the centres, the mean of the squares minus the square of the mean. Centres
        // at 0, 10 and 20 give 166.7 - 100 = 66.7. With fewer than two live volumes the previous
        // axis stays.
        for (int k = 0; k < 3; ++k) spread[k] = sumSq[k] / live - (sum[k] / live) * (sum[k] / live);
        sweepAxis_ = spread[0] >= spread[1] && spread[0] >= spread[2] ? 0 : (spread[1] >= spread[2] ? 1 : 2);
    }
    const int axis = sweepAxis_;
    auto low = [&](int i) {
        const Proxy& p = proxies_[static_cast<size_t>(i)];
        return p.live ? p.shape.bounds.min()[axis] : INFINITY;
    };
    auto before = [&](int a, int b) {
        float ka = low(a), kb = low(b);
        if (ka != kb) return ka < kb;
        return proxies_[static_cast<size_t>(a)].serial < proxies_[static_cast<size_t>(b)].serial;
    };
    for (size_t i = 1; i < sweep_.size(); ++i) {
        int v = sweep_[i];
        size_t j = i;
        while (j > 0 && before(v, sweep_[j - 1])) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = v;
    }

    newPairs_.clear();
    const float off = contactOffset;
    const size_t n = sweep_.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[static_cast<size_t>(sweep_[i])];
        if (!p.live) break;  // the rest are not simulated either
        const Vec3 pLo = p.shape.bounds.min(), pHi = p.shape.bounds.max();
        // The sweep is sorted by low end, so the first volume starting beyond this reach ends the
        // inner loop. If p ends at 2 and the offset is 0.01, one starting at 2.005 is still tested
        // and one at 2.02 stops the search.
        const float reach = pHi[axis] + off;
        for (size_t j = i + 1; j < n; ++j) {
            const Proxy& q = proxies_[static_cast<size_t>(sweep_[j])];
            if (!q.live) break;
            const Vec3 qLo = q.shape.bounds.min(), qHi = q.shape.bounds.max();
            if (qLo[axis] > reach) break;
            if (!p.body && !q.body) continue;  // two static volumes never make a pair
            if (qLo.x > pHi.x + off || pLo.x > qHi.x + off || qLo.y > pHi.y + off || pLo.y > qHi.y + off ||
                qLo.z > pHi.z + off || pLo.z > qHi.z + off)
                continue;
            // Colliders of one body do not collide with each other. Two without a body were
            // already dropped above.
            if (p.body == q.body) continue;
            if ((ignoreLayers_[p.layer] >> q.layer) & 1u) continue;
            bool trigger = p.trigger || q.trigger;
            if (!trigger && !BodyIsDynamic(p.body) && !BodyIsDynamic(q.body)) continue;
            int a = sweep_[i], b = sweep_[j];
            // Puts the lower serial in a whatever the sweep order, so a pair keeps its key and the
            // direction of its normal when the two volumes change places along the axis.
            if (proxies_[static_cast<size_t>(a)].serial > proxies_[static_cast<size_t>(b)].serial) std::swap(a, b);
            const Proxy& A = proxies_[static_cast<size_t>(a)];
            const Proxy& B = proxies_[static_cast<size_t>(b)];
            Pair pair;
            // Tested with the offset as margin, so a pair may have a small gap. Such a pair counts
            // as touching but is not pushed, since its separation is not negative.
            if (!phys::Collide(A.shape, B.shape, off, pair.contact)) continue;
            pair.key = (static_cast<uint64_t>(A.serial) << 32) | B.serial;
            pair.a = a;
            pair.b = b;
            pair.trigger = trigger;
            pair.relativeVelocity = BodyVelocity(B.body) - BodyVelocity(A.body);
            newPairs_.push_back(pair);
        }
    }
    // EmitEvents merges this list with the last one and AreTouching searches it by key, so both
    // need this order.
    std::sort(newPairs_.begin(), newPairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// Moves the transform and the stored shapes together, so later pairs and passes in this step see
// the new place without rebuilding shapes. Needs the chains from RefreshProxies and bodyMoved_
// sized to bodies_.
void PhysicsWorld::MoveBody(Rigidbody* b, Vec3 delta) {
    if (delta == Vec3{}) return;
    bodyMoved_[static_cast<size_t>(b->slot_)] = 1;
    Transform& t = b->transform();
    t.SetPosition(t.position() + delta);
    // Its colliders hang below it, so their volumes shift by the same amount.
    for (int k = firstProxyOfBody_[static_cast<size_t>(b->slot_)]; k >= 0;
         k = proxies_[static_cast<size_t>(k)].nextOfBody)
        proxies_[static_cast<size_t>(k)].shape.Translate(delta);
}

void PhysicsWorld::ResolvePenetrations() {
    // A pair needs a fresh look only when one of its bodies moved since its
    // contact was last worked out.
    bodyMoved_.assign(bodies_.size(), 0);
    auto moved = [&](const Rigidbody* b) { return b && bodyMoved_[static_cast<size_t>(b->slot_)] != 0; };
    bool anyMoved = true;
    // Pairs are handled one after another, each seeing the moves made before it. Pushing a body
    // out of one volume may drive it into another, hence several passes; a pass that pushes
    // nothing ends the loop early.
    for (int iter = 0; iter < solverIterations && anyMoved; ++iter) {
        anyMoved = false;
        for (const Pair& pair : newPairs_) {
            if (pair.trigger) continue;
            const Proxy& A = proxies_[static_cast<size_t>(pair.a)];
            const Proxy& B = proxies_[static_cast<size_t>(pair.b)];
            Rigidbody* ba = A.body;
            Rigidbody* bb = B.body;
            float wa = BodyIsDynamic(ba) ? InverseMass(ba) : 0.0f;
            float wb = BodyIsDynamic(bb) ? InverseMass(bb) : 0.0f;
            float wsum = wa + wb;
            // Neither side can give way, for instance a fully frozen body against a static volume.
            // Skipping also avoids dividing by zero below.
            if (!(wsum > 0)) continue;
            phys::ShapeContact c = pair.contact;
            if (iter > 0 || moved(ba) || moved(bb)) {
                if (iter > 0 && !moved(ba) && !moved(bb)) continue;  // resolved in the last pass
                // A margin of 0 here, as only real overlap matters; an earlier push may already
                // have parted the two.
                if (!phys::Collide(A.shape, B.shape, 0, c)) continue;
            }
            if (c.separation >= -kLinearSlop) continue;
            float depth = -c.separation;
            Vec3 n = c.normal;  // from a towards b
            // The depth is shared by inverse mass. With masses 1 and 3 the weights are 1 and 1/3,
            // so at depth 0.4 a moves back 0.3 and b moves on 0.1. An immovable side has weight 0
            // and leaves the whole push to the other.
            if (wa > 0) MoveBody(ba, MaskPosition(n * (-depth * wa / wsum), ba->constraints));
            if (wb > 0) MoveBody(bb, MaskPosition(n * (depth * wb / wsum), bb->constraints));
            Vec3 va = BodyVelocity(ba), vb = BodyVelocity(bb);
            float vn = Dot(vb - va, n);
            // Negative means the two are closing in. With masses 1 and 3, a at speed 4 towards b
            // at rest gives j = 4 / (4/3) = 3, and both end at speed 1 along the normal: no
            // bounce. Speed across the normal is untouched, and bodies already parting are left
            // alone.
            if (vn < 0) {
                float j = -vn / wsum;
                if (wa > 0) ba->velocity_ = MaskPosition(va - n * (j * wa), ba->constraints);
                if (wb > 0) bb->velocity_ = MaskPosition(vb + n * (j * wb), bb->constraints);
            }
            // Wakes a sleeper, but a body pushed the same way every step
            // (resting on the ground) may still doze off.
            if (wa > 0 && ba->sleeping_) ba->WakeUp();
            if (wb > 0 && bb->sleeping_) bb->WakeUp();
            anyMoved = true;
        }
    }
    // Report where the volumes meet once pushed apart, not the middle of the
    // overlap: a body that came in fast would otherwise seem touched higher
    // up its side than it was.
    for (Pair& pair : newPairs_) {
        if (pair.trigger) continue;
        const Proxy& A = proxies_[static_cast<size_t>(pair.a)];
        const Proxy& B = proxies_[static_cast<size_t>(pair.b)];
        if (!moved(A.body) && !moved(B.body)) continue;
        phys::ShapeContact c;
        // The contact offset is used as margin because volumes just pushed apart may no longer
        // overlap. Only the point is replaced; normal and separation still describe the contact as
        // FindPairs found it.
        if (phys::Collide(A.shape, B.shape, contactOffset, c)) pair.contact.point = c.point;
    }
}

void PhysicsWorld::EmitEvents() {
    auto began = [&](const Pair& p) {
        const Proxy& A = proxies_[static_cast<size_t>(p.a)];
        const Proxy& B = proxies_[static_cast<size_t>(p.b)];
        events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, A.collider, B.collider,
                           A.body, B.body, p.contact, p.relativeVelocity});
    };
    auto ended = [&](const Pair& p) {
        const Proxy& A = proxies_[static_cast<size_t>(p.a)];
        const Proxy& B = proxies_[static_cast<size_t>(p.b)];
        // Checked here because a destroyed object can still have its collider as a member; its
        // pairs end silently.
        if (A.collider->gameObject()->IsDestroyed() || B.collider->gameObject()->IsDestroyed()) return;
        events_.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, A.collider, B.collider,
                           A.body, B.body, p.contact, p.relativeVelocity});
        // Whatever held a body up may be gone: let it fall again.
        if (A.body) A.body->WakeUp();
        if (B.body) B.body->WakeUp();
    };
    size_t i = 0, j = 0;
    const size_t no = pairs_.size(), nn = newPairs_.size();
    // Walks both sorted lists together. Old keys 5 and 8 against new keys 8 and 9: 5 has ended, 8
    // goes on without an event, 9 has begun. Events therefore come out in key order.
    while (i < no || j < nn) {
        if (j >= nn || (i < no && pairs_[i].key < newPairs_[j].key)) {
            ended(pairs_[i++]);
        } else if (i >= no || newPairs_[j].key < pairs_[i].key) {
            began(newPairs_[j++]);
        } else {
            if (pairs_[i].trigger != newPairs_[j].trigger) {  // isTrigger switched while touching
                ended(pairs_[i]);
                began(newPairs_[j]);
            }
            ++i;
            ++j;
        }
    }
    // The new list becomes the one to compare with next step. The old one's storage is reused, as
    // FindPairs clears it before filling.
    pairs_.swap(newPairs_);
}

void PhysicsWorld::UpdateSleep() {
    for (Rigidbody* b : bodies_) {
        if (!b || b->isKinematic || b->sleeping_ || !BodyLive(b)) continue;
        // Kinetic energy without the mass, so heavy and light bodies doze off at the same speeds:
        // 0.1 units per second without spin gives 0.005. The steps below the threshold must be
        // consecutive, as one at or above it restarts the count.
        float e = 0.5f * (b->velocity_.SqrLength() + b->angularVelocity_.SqrLength());
        if (e < b->sleepThreshold) {
            if (++b->stillSteps_ >= stepsToSleep) b->Sleep();
        } else {
            b->stillSteps_ = 0;
        }
    }
}

// ------------------------------------------------------------ callbacks

void PhysicsWorld::DispatchEvents() {
    // Callbacks never free anything (that waits for the frame's end), so
    // the list and the colliders in it stay put while we walk it.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        // Side a, the collider that joined first, hears of the contact before side b.
        Deliver(e, true);
        Deliver(e, false);
    }
    // Step only appends, so events of several steps run in a row wait here in step order; without
    // the clear they would be delivered again.
    events_.clear();
}

void PhysicsWorld::Deliver(const Event& e, bool sideA) {
    Collider* me = sideA ? e.a : e.b;
    Collider* other = sideA ? e.b : e.a;
    Rigidbody* myBody = sideA ? e.bodyA : e.bodyB;
    Rigidbody* otherBody = sideA ? e.bodyB : e.bodyA;
    GameObject* mine = me->gameObject();
    GameObject* theirs = other->gameObject();
    GameObject* targets[2] = {mine, myBody ? myBody->gameObject() : nullptr};
    // When collider and body share an object, its components must be called once, not twice.
    if (targets[1] == mine) targets[1] = nullptr;

    const bool collision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
    Collision col;
    if (collision) {
        col.collider = other;
        col.gameObject = theirs;
        col.rigidbody = otherBody;
        col.thisCollider = me;
        // The event stores b's velocity minus a's, which is already other minus ours for side a;
        // side b needs the opposite sign.
        col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
        col.contactCount = 1;
        ContactPoint& cp = col.contacts[0];
        cp.point = e.contact.point;
        // The stored normal runs from a to b, but a contact point wants it from the other side
        // towards this one. For a ball a on ground b the stored normal is (0, -1, 0), so the ball
        // is told (0, 1, 0) and the ground (0, -1, 0).
        cp.normal = sideA ? -e.contact.normal : e.contact.normal;
        cp.separation = e.contact.separation;
        cp.thisCollider = me;
        cp.otherCollider = other;
    }
    for (GameObject* o : targets) {
        if (!o) continue;
        const auto& comps = o->components();
        const size_t n = comps.size();  // components added by a callback wait for the next event
        for (size_t k = 0; k < n && k < comps.size(); ++k) {
            // Asked again before each component, since the callback just made may have destroyed
            // either object; nobody further is told then.
            if (mine->IsDestroyed() || theirs->IsDestroyed()) return;
            if (o->IsDestroyed()) break;
            Component* c = comps[k].get();
            if (!c->IsActiveAndEnabled()) continue;
            switch (e.kind) {
                case EventKind::CollisionEnter:
                    c->OnCollisionEnter(col);
                    break;
                case EventKind::CollisionExit:
                    c->OnCollisionExit(col);
                    break;
                case EventKind::TriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case EventKind::TriggerExit:
                    c->OnTriggerExit(other);
                    break;
            }
        }
    }
}

// ------------------------------------------------------------ queries

bool PhysicsWorld::QueryAccepts(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) const {
    if (!c->IsSimulated() || !mask.Contains(c->layer())) return false;
    // Solid colliders pass whatever the trigger setting; it decides about triggers alone.
    if (!c->isTrigger) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// Compares a global change count, so the usual query pays for one comparison instead of reading
// every collider's layer. It writes only mutable fields, which lets const queries call it.
void PhysicsWorld::QueryLayers() const {
    const uint64_t changes = GameObject::LayerChanges();
    if (changes == layersSeen_) return;
    layersSeen_ = changes;
    for (int e : enabled_) {
        const Proxy& p = proxies_[static_cast<size_t>(e)];
        p.queryLayer = p.collider->layer();
    }
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) const {
    float len = direction.Length();
    // Written as negated comparisons so that NaN fails too. An infinite maxDistance is accepted.
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
    // With a unit direction, t is a distance in world units: direction (0, 0, 5) with maxDistance
    // 10 reaches 10 units, not 50.
    Vec3 dir = direction / len;
    float best = INFINITY;
    const Proxy* bestProxy = nullptr;
    Vec3 bestNormal{};
    QueryLayers();
    for (int e : enabled_) {
        const Proxy& p = proxies_[static_cast<size_t>(e)];
        if (!mask.Contains(p.queryLayer) || !QueryAccepts(p.collider, mask, triggers)) continue;
        // Taken from the collider, not from p.shape, which is only as fresh as the last step.
        const phys::WorldShape& shape = p.collider->Shape();
        if (!RayMayHit(shape.bounds, origin, dir, maxDistance)) continue;
        float t;
        Vec3 n;
        if (!phys::RayCast(shape, origin, dir, maxDistance, t, n)) continue;
        // enabled_ is in no fixed order, so equal distances are settled by serial; otherwise the
        // winner could depend on which colliders had been switched off and on.
        if (t < best || (t == best && bestProxy && p.serial < bestProxy->serial)) {
            best = t;
            bestProxy = &p;
            bestNormal = n;
        }
    }
    if (!bestProxy) return false;
    if (hit) {
        hit->point = origin + dir * best;
        hit->normal = bestNormal;
        hit->distance = best;
        hit->collider = bestProxy->collider;
        hit->rigidbody = FindBody(bestProxy->collider);
    }
    return true;
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                             LayerMask mask, QueryTriggerInteraction triggers) const {
    out.clear();
    float len = direction.Length();
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return 0;
    Vec3 dir = direction / len;
    QueryLayers();
    for (int e : enabled_) {
        const Proxy& p = proxies_[static_cast<size_t>(e)];
        if (!mask.Contains(p.queryLayer) || !QueryAccepts(p.collider, mask, triggers)) continue;
        const phys::WorldShape& shape = p.collider->Shape();
        if (!RayMayHit(shape.bounds, origin, dir, maxDistance)) continue;
        float t;
        Vec3 n;
        if (!phys::RayCast(shape, origin, dir, maxDistance, t, n)) continue;
        RaycastHit h;
        h.point = origin + dir * t;
        h.normal = n;
        h.distance = t;
        h.collider = p.collider;
        h.rigidbody = FindBody(p.collider);
        out.push_back(h);
    }
    auto serialOf = [&](const RaycastHit& h) { return proxies_[static_cast<size_t>(h.collider->proxy_)].serial; };
    // Insertion sort by distance, then by serial. Its cost grows with the square of the number of
    // hits when they come in badly out of order.
    for (size_t i = 1; i < out.size(); ++i) {
        RaycastHit v = out[i];
        size_t j = i;
        while (j > 0 && (v.distance < out[j - 1].distance ||
                         (v.distance == out[j - 1].distance && serialOf(v) < serialOf(out[j - 1])))) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = v;
    }
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggerInteraction triggers) const {
    out.clear();
    // A radius of 0 is allowed and probes a single point; negative and NaN radii find nothing,
    // with out already emptied.
    if (!(radius >= 0)) return 0;
    const phys::WorldShape probe = phys::MakeSphereWorld(center, radius);
    QueryLayers();
    for (int e : enabled_) {
        const Proxy& p = proxies_[static_cast<size_t>(e)];
        if (!mask.Contains(p.queryLayer) || !QueryAccepts(p.collider, mask, triggers)) continue;
        const phys::WorldShape& s = p.collider->Shape();
        if (!s.bounds.Intersects(probe.bounds)) continue;
        phys::ShapeContact c;
        if (phys::Collide(probe, s, 0, c)) out.push_back(p.collider);
    }
    auto serialOf = [&](const Collider* c) { return proxies_[static_cast<size_t>(c->proxy_)].serial; };
    // Restores joining order, which the swaps in enabled_ do not keep.
    for (size_t i = 1; i < out.size(); ++i) {
        Collider* v = out[i];
        size_t j = i;
        while (j > 0 && serialOf(v) < serialOf(out[j - 1])) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = v;
    }
    return static_cast<int>(out.size());
}

}  // namespace td
