// The per-frame walk over live components, with many sleeping ones around
// it (as the segment pool keeps them): creation order, what a callback
// changes during the walk, and the order after many objects were freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Engine.h"

namespace td {
namespace {

std::vector<int>* gUpdates = nullptr;

class Ticker : public Component {
    TD_COMPONENT(Ticker)
public:
    int id = 0;
    // What the update does to another object, once.
    ObjectHandle wake, sleep, destroy;
    void VisitReferences(ReferenceVisitor& v) override {
        v(wake);
        v(sleep);
        v(destroy);
    }
    void Update() override {
        if (gUpdates) gUpdates->push_back(id);
        if (GameObject* o = wake.Get()) o->SetActive(true);
        if (GameObject* o = sleep.Get()) o->SetActive(false);
        if (GameObject* o = destroy.Get()) o->world().Destroy(o);
        wake = sleep = destroy = ObjectHandle{};
    }
};

struct UpdateWalkTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    std::vector<int> updates;
    void SetUp() override { gUpdates = &updates; }
    void TearDown() override { gUpdates = nullptr; }

    // An object with a ticker; asleep ones are made inactive after their start.
    GameObject* Make(int id, bool awake = true) {
        GameObject* o = world.CreateObject("t" + std::to_string(id));
        o->AddComponent<Ticker>()->id = id;
        if (!awake) sleepers.push_back(o);
        return o;
    }
    void Settle() {
        engine.Frame(0.016);
        for (GameObject* o : sleepers) o->SetActive(false);
        sleepers.clear();
        updates.clear();
    }
    std::vector<int> Frame() {
        updates.clear();
        engine.Frame(0.016);
        return updates;
    }
    std::vector<GameObject*> sleepers;
};

TEST_F(UpdateWalkTest, OnlyLiveComponentsUpdateInCreationOrderAcrossLongSleepingStretches) {
    std::vector<int> expected;
    for (int i = 0; i < 1000; ++i) {
        const bool awake = i % 97 == 0 || i == 63 || i == 64 || i == 999;
        Make(i, awake);
        if (awake) expected.push_back(i);
    }
    Settle();
    EXPECT_EQ(Frame(), expected);
}

TEST_F(UpdateWalkTest, WhatACallbackWakesOrStopsFurtherOnCountsInTheSameWalk) {
    // As before the walk skipped sleepers: a later component woken in this
    // frame updates in it once started; one put to sleep or destroyed does not.
    GameObject* first = Make(1);
    GameObject* sleeper = Make(2);
    GameObject* victim = Make(3);
    GameObject* doomed = Make(4);
    Make(5);
    Settle();
    sleeper->SetActive(false);  // started, now asleep
    updates.clear();
    auto* t = first->GetComponent<Ticker>();
    t->wake = sleeper;
    t->sleep = victim;
    t->destroy = doomed;
    EXPECT_EQ(Frame(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Frame(), (std::vector<int>{1, 2, 5}));
}

TEST_F(UpdateWalkTest, AfterManyObjectsAreFreedTheRestKeepTheirOrderAndNewOnesComeLast) {
    std::vector<GameObject*> all;
    for (int i = 0; i < 600; ++i) all.push_back(Make(i));
    Settle();
    std::vector<int> expected;
    for (int i = 0; i < 600; ++i) {
        if (i % 3 == 0) {
            expected.push_back(i);
        } else {
            world.Destroy(all[static_cast<size_t>(i)]);
        }
    }
    engine.Frame(0.016);  // frees them (and squeezes the walk order)
    Make(1000);
    Make(1001)->SetActive(false);
    Make(1002);
    engine.Frame(0.016);  // the new ones start
    expected.push_back(1000);
    expected.push_back(1002);
    EXPECT_EQ(Frame(), expected);
    // One that never started, made before the last one, wakes in its place.
    world.Find("t1001")->SetActive(true);
    expected.insert(expected.end() - 1, 1001);
    EXPECT_EQ(Frame(), expected);
}

// Components with only some of the per-frame hooks. The walk of a hook
// passes by those that turned out not to have it; those that do must keep
// getting it, whatever their neighbours lack.
std::vector<std::string>* gHooks = nullptr;
void Hook(const char* what, int id) {
    if (gHooks) gHooks->push_back(std::string(what) + std::to_string(id));
}
class FixedOnly : public Component {
    TD_COMPONENT(FixedOnly)
public:
    int id = 0;
    void FixedUpdate() override { Hook("F", id); }
};
class UpdateOnly : public Component {
    TD_COMPONENT(UpdateOnly)
public:
    int id = 0;
    void Update() override { Hook("U", id); }
};
class LateOnly : public Component {
    TD_COMPONENT(LateOnly)
public:
    int id = 0;
    void LateUpdate() override { Hook("L", id); }
};
class NoHooks : public Component {
    TD_COMPONENT(NoHooks)
};

TEST(UpdateWalkHooks, EachHookReachesExactlyTheComponentsThatHaveItFrameAfterFrame) {
    Engine engine;
    World& world = engine.world();
    std::vector<std::string> log;
    gHooks = &log;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 400; ++i) {
        GameObject* o = world.CreateObject("h" + std::to_string(i));
        switch (i % 4) {
            case 0:
                o->AddComponent<FixedOnly>()->id = i;
                break;
            case 1:
                o->AddComponent<UpdateOnly>()->id = i;
                break;
            case 2:
                o->AddComponent<LateOnly>()->id = i;
                break;
            default:
                o->AddComponent<NoHooks>();
                break;
        }
        if (i % 10 == 0) o->AddComponent<NoHooks>();
        objects.push_back(o);
    }
    auto expected = [&](auto live) {
        std::vector<std::string> out;
        for (const char* what : {"F", "U", "L"})
            for (int i = 0; i < 400; ++i) {
                if (!live(i)) continue;
                const int kind = i % 4;
                if ((kind == 0 && what[0] == 'F') || (kind == 1 && what[0] == 'U') || (kind == 2 && what[0] == 'L'))
                    out.push_back(what + std::to_string(i));
            }
        return out;
    };
    auto frame = [&] {
        log.clear();
        engine.Frame(0.02);  // exactly one fixed step
        return log;
    };
    frame();  // starts
    const auto all = expected([](int) { return true; });
    for (int k = 0; k < 3; ++k) EXPECT_EQ(frame(), all) << "frame " << k;

    // Put to sleep and woken again, and neighbours freed (the walk order is
    // squeezed): the hooks still arrive.
    for (int i = 0; i < 400; i += 5) objects[static_cast<size_t>(i)]->SetActive(false);
    EXPECT_EQ(frame(), expected([](int i) { return i % 5 != 0; }));
    for (int i = 0; i < 400; i += 5) objects[static_cast<size_t>(i)]->SetActive(true);
    for (int i = 3; i < 400; i += 4) world.Destroy(objects[static_cast<size_t>(i)]);  // the hookless ones
    frame();
    EXPECT_EQ(frame(), all);
    gHooks = nullptr;
}

}  // namespace
}  // namespace td
