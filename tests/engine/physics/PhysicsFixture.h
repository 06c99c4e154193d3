// A small scene kit for the physics tests: boxes, bodies, and a component
// that writes down every contact callback it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace td::test {

// A flat copy of one callback, so a test can still read it after the callback has returned.
// Trigger callbacks fill in only kind and other, and the remaining fields keep their defaults.
struct Heard {
    std::string kind;   // "enter", "exit", "trigger-enter", "trigger-exit"
    std::string other;  // the other collider's object
    Vec3 point{}, normal{}, relativeVelocity{};
    int contactCount = 0;
    // Borrowed, for comparing addresses; stays null for trigger entries.
    const Collider* thisCollider = nullptr;
};

class Recorder : public Component {
    TD_COMPONENT(Recorder)
public:
    std::vector<Heard> heard;
    std::vector<Heard>* mirror = nullptr;  // outlives the recorder, for objects that get destroyed

    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(Collider* other) override { Keep({"trigger-enter", other->gameObject()->name()}); }
    void OnTriggerExit(Collider* other) override { Keep({"trigger-exit", other->gameObject()->name()}); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& h : heard) n += h.kind == kind;
        return n;
    }
    // Searches from the back, so the newest entry of that kind wins, and null means none was
    // heard. The pointer leads into heard, so a later callback that grows the vector can
    // invalidate it.
    const Heard* Last(const std::string& kind) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (auto& h : heard) k.push_back(h.kind + ":" + h.other);
        return k;
    }

private:
    // Shared by collision enter and exit. Contacts are read only when the count is above zero,
    // because the index below would otherwise be -1; point and normal then keep their defaults.
    void Note(const char* kind, const Collision& c) {
        Heard h{kind, c.gameObject->name()};
        h.contactCount = c.contactCount;
        if (c.contactCount > 0) {
            // Of several contacts the last is kept: with a count of 4 that is index 3.
            h.point = c.GetContact(c.contactCount - 1).point;
            h.normal = c.GetContact(c.contactCount - 1).normal;
        }
        h.relativeVelocity = c.relativeVelocity;
        h.thisCollider = c.thisCollider;
        Keep(h);
    }
    void Keep(const Heard& h) {
        heard.push_back(h);
        if (mirror) mirror->push_back(h);
    }
};

struct PhysicsTest : ::testing::Test {
    // Must stay the first member: the two references below are bound to parts of it, and members
    // are initialised in declaration order.
    Engine engine;
    World& world = engine.world();
    PhysicsWorld& physics = engine.physics();

    // pos is local to parent, so it is a world position only when parent is null or sits
    // untransformed at the origin.
    GameObject* MakeBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, bool trigger = false,
                        Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetLocalPosition(pos);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    static Rigidbody* AddBody(GameObject* o, bool kinematic = false, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    static Recorder* Listen(GameObject* o) { return o->AddComponent<Recorder>(); }
    // One frame of 0.02 s: exactly one fixed step and its callbacks.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
};

// The tolerance applies to each axis on its own, not to the distance between the points.
inline void ExpectVecNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace td::test
