// The callback lists of controls: a listener may change the list it is
// called from, a copied list goes its own way, and a call allocates nothing
// (touch handlers run every frame a finger is down).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIEvents.h"
#include "support/AllocationCount.h"

namespace td {
namespace {

TEST(UIEventTest, ACallGoesOnWithTheListenersItStartedWith) {
    UIEvent<int> ev;
    std::string log;
    ev.AddListener([&](int v) {
        log += "a" + std::to_string(v);
        ev.RemoveAllListeners();
        ev.AddListener([&](int w) { log += "c" + std::to_string(w); });
    });
    ev.AddListener([&](int v) { log += "b" + std::to_string(v); });
    ev.Invoke(1);  // b still runs; c waits for the next call
    EXPECT_EQ(log, "a1b1");
    EXPECT_EQ(ev.listenerCount(), 1);
    ev.Invoke(2);
    EXPECT_EQ(log, "a1b1c2");

    // A listener that calls the list again (a nested call) sees the list as it is then.
    UIEvent<> nested;
    int outer = 0, inner = 0;
    nested.AddListener([&] {
        if (++outer == 1) {
            nested.AddListener([&] { ++inner; });
            nested.Invoke();
        }
    });
    nested.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
}

TEST(UIEventTest, ACopyKeepsItsOwnListeners) {
    UIEvent<> original;
    int a = 0, b = 0;
    original.AddListener([&] { ++a; });
    UIEvent<> copy = original;  // as a cloned button's onClick
    copy.AddListener([&] { ++b; });
    original.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    copy.Invoke();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    original.RemoveAllListeners();
    copy.Invoke();
    EXPECT_EQ(a, 3);
    EXPECT_EQ(original.listenerCount(), 0);
    EXPECT_EQ(copy.listenerCount(), 2);
}

TEST(UIEventTest, CallsAllocateNothing) {
    UIEvent<float, std::string*> ev;
    std::vector<float> seen;
    seen.reserve(64);
    // Captures big enough that a copied std::function would allocate.
    struct Big {
        double pad[8] = {};
    } big;
    ev.AddListener([&seen, big](float v, std::string*) { seen.push_back(v + static_cast<float>(big.pad[0])); });
    ev.AddListener([&seen](float v, std::string*) { seen.push_back(-v); });
    long allocations = 0;
    {
        test::AllocationCount count;
        for (int i = 0; i < 20; ++i) ev.Invoke(static_cast<float>(i), nullptr);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen[38], 19.0f);
    EXPECT_EQ(seen[39], -19.0f);
}

}  // namespace
}  // namespace td
