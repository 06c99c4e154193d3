// The reused-buffer queue: the same order as a deque through growth and
// wrap-around, and no allocation once it has held its most.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/RingQueue.h"
#include "support/AllocationCount.h"

namespace td {
namespace {

std::vector<int> Contents(const RingQueue<int>& q) {
    std::vector<int> out;
    for (int v : q) out.push_back(v);
    return out;
}

TEST(RingQueueTest, KeepsTheOrderOfADequeThroughGrowthAndWrapAround) {
    // Pushes and pops (a negative step pops) that grow the buffer while its
    // start is not at the beginning, and wrap its end round many times.
    const struct {
        const char* name;
        std::vector<int> steps;
    } cases[] = {
        {"fill and drain", {40, -40}},
        {"steady trail", {10, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1}},
        {"grow while wrapped", {12, -9, 30, -20, 50, -60}},
        {"empty again, then more", {3, -3, 17, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RingQueue<int> q;
        std::deque<int> model;
        int next = 0;
        for (int step : c.steps) {
            for (int i = 0; i < step; ++i) {
                q.push_back(next);
                model.push_back(next++);
            }
            for (int i = 0; i < -step; ++i) {
                ASSERT_FALSE(q.empty());
                EXPECT_EQ(q.front(), model.front());
                q.pop_front();
                model.pop_front();
            }
            ASSERT_EQ(q.size(), model.size());
            EXPECT_EQ(Contents(q), std::vector<int>(model.begin(), model.end()));
        }
        q.clear();
        EXPECT_TRUE(q.empty());
        EXPECT_EQ(Contents(q), std::vector<int>{});
    }
}

TEST(RingQueueTest, ATrailOfSteadyLengthAllocatesNothingOnceFull) {
    RingQueue<int> trail;
    for (int i = 0; i < 10; ++i) trail.push_back(i);
    test::AllocationCount allocations;
    for (int frame = 0; frame < 10000; ++frame) {
        trail.push_back(frame);
        trail.pop_front();
    }
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(trail.size(), 10u);
    EXPECT_EQ(trail.front(), 9990);
}

}  // namespace
}  // namespace td
