// Every segment template leaves the runner a way through at every depth: in
// some lane it can run, roll under, jump onto or over what is there, or is
// already on a roof it climbed by a ramp. Read from the built colliders, not
// the layout data, so a collider built too tall or too low fails here even
// when the layout is fine. Every obstacle is shown at once (alternatives
// too: they take the same places), and an oncoming one is taken to fill its
// lane from its far end down to the segment's near end, as it drives through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "TrackProbe.h"
#include "content/Tuning.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/TerrainInformation.h"

namespace td::test {
namespace {

// Where the runner can be in one lane at one depth.
struct LaneColumn {
    std::vector<Span> spans;
    bool Inside(float y) const {
        return std::any_of(spans.begin(), spans.end(),
                           [&](const Span& s) { return y > s.bottom + 1e-3f && y < s.top - 1e-3f; });
    }
    // The highest top at or below y (the ground, 0, when none).
    float Floor(float y) const {
        float best = 0;
        for (const Span& s : spans)
            if (s.top <= y + 1e-3f) best = std::max(best, s.top);
        return best;
    }
    // The lowest bottom above y (no limit when none).
    float Ceiling(float y) const {
        float best = INFINITY;
        for (const Span& s : spans)
            if (s.bottom >= y - 1e-3f) best = std::min(best, s.bottom);
        return best;
    }
};

constexpr float kStepUp = 0.45f;  // what a run up a ramp climbs per probe step
constexpr float kProbeStep = 0.25f;
constexpr float kRoll = tuning::kColliderHeight * 0.5f + 0.05f;

// The runner's feet height after this depth, or NAN when it cannot pass.
float Advance(const LaneColumn& c, float feet) {
    const float floor = c.Floor(feet + kStepUp);
    if (!c.Inside(floor + 0.01f)) {
        const float room = c.Ceiling(floor) - floor;
        if (room >= kRoll) return floor;  // run, or roll under
    }
    // Jump: onto the top of what stands in the way, or over it.
    const float peak = feet + tuning::kJumpNormalHeight;
    const float landing = c.Floor(peak);
    const bool clearRise = c.Ceiling(feet + 0.01f) >= landing;  // nothing overhead on the way up
    if (landing > feet && clearRise && !c.Inside(landing + 0.01f) && c.Ceiling(landing) - landing >= kRoll)
        return landing;
    return NAN;
}

class SegmentPassTest : public ContentTest<WorldContent> {};

TEST_F(SegmentPassTest, EverySegmentLeavesALaneOpenAtEveryDepth) {
    ASSERT_TRUE(content.loaded());
    const LayerMask barrier{1u << static_cast<unsigned>(world().NameToLayer(kLayerBarrier))};
    float z0 = 0;
    int segments = 0;
    for (const ScenerySetData& set : content.data().sets)
        for (const SegmentData& seg : set.segments) {
            SCOPED_TRACE(set.name + " " + seg.code);
            GameObject* g = content.BuildSegment(world(), seg.code);
            ASSERT_NE(g, nullptr);
            g->transform().SetPosition({0, 0, z0});
            auto* info = g->GetComponent<TerrainInformation>();
            ASSERT_NE(info, nullptr);
            ShowAll(info->containDisplays.Get());
            ShowAll(info->containInsteads.Get());
            engine->Frame(0);  // the shown colliders join the physics world
            const float nearZ = z0 - seg.length * 0.5f;

            // Oncoming obstacles, by lane: the far end of what drives through.
            std::map<int, std::vector<Span>> sweeps;
            std::map<int, float> sweepEnd;
            std::vector<BarrierController*> barriers;
            g->GetComponentsInChildren<BarrierController>(barriers, false);
            for (BarrierController* b : barriers) {
                if (b->speedMove >= 0) continue;
                std::vector<BoxCollider*> boxes;
                b->gameObject()->GetComponentsInChildren<BoxCollider>(boxes, false);
                for (BoxCollider* box : boxes) {
                    const Bounds bb = box->bounds();
                    const int lane = static_cast<int>(std::lround(bb.center.x / tuning::kMoveLeftRight));
                    sweeps[lane].push_back({bb.min().y, bb.max().y});
                    sweepEnd[lane] = std::max(sweepEnd.count(lane) ? sweepEnd[lane] : -INFINITY, bb.max().z);
                }
            }

            float feet[3] = {0, 0, 0};
            bool open[3] = {true, true, true};
            for (float dz = kProbeStep; dz < seg.length; dz += kProbeStep) {
                const float z = nearZ + dz;
                bool any = false;
                for (int lane = -1; lane <= 1; ++lane) {
                    const int k = lane + 1;
                    LaneColumn c;
                    // The runner's middle and both sides.
                    const float x = tuning::kMoveLeftRight * static_cast<float>(lane);
                    for (float dx : {0.0f, -tuning::kColliderWidth * 0.45f, tuning::kColliderWidth * 0.45f})
                        for (const Span& s : Column(x + dx, z, barrier)) c.spans.push_back(s);
                    if (sweepEnd.count(lane) && z <= sweepEnd[lane])
                        for (const Span& s : sweeps[lane]) c.spans.push_back(s);
                    // A lane closed behind may open again: the runner comes
                    // back into it from the side, on the ground.
                    const float next = Advance(c, open[k] ? feet[k] : 0.0f);
                    open[k] = !std::isnan(next);
                    if (open[k]) feet[k] = next;
                    any = any || open[k];
                }
                if (!any) {
                    ADD_FAILURE() << "every lane blocked " << dz << " into the segment";
                    break;
                }
            }
            world().Destroy(g);
            engine->Frame(0);
            z0 += 300;  // apart, so the rays of one never meet another
            ++segments;
        }
    EXPECT_GE(segments, 20);
}

// The probe itself, on hand-built columns: it must tell a wall from a way.
TEST(SegmentPassProbe, ReadsEachObstacleAsTheMoveItAsksFor) {
    struct Case {
        const char* name;
        std::vector<Span> spans;
        float feet;
        float expect;  // NAN: blocked
    };
    const float train = tuning::kTrainHeight;
    const Case cases[] = {
        {"open ground", {}, 0, 0},
        {"low barrier: jump onto it", {{0, tuning::kLowBarrierHeight}}, 0, tuning::kLowBarrierHeight},
        {"high barrier: roll under", {{tuning::kHighBarrierBottom, tuning::kHighBarrierTop}}, 0, 0},
        {"train from the ground: a wall", {{0, train}}, 0, NAN},
        {"train from its ramp's top: on the roof", {{0, train}}, train - 0.3f, train},
        {"barrier too low to roll under", {{0.8f, 3.6f}}, 0, NAN},
        {"a bridge high overhead", {{6, 7}}, 0, 0},
        {"roof under a low gantry", {{0, train}, {train + 0.5f, train + 1}}, train, NAN},
    };
    for (const Case& c : cases) {
        LaneColumn col{c.spans};
        const float got = Advance(col, c.feet);
        if (std::isnan(c.expect)) {
            EXPECT_TRUE(std::isnan(got)) << c.name << " gave " << got;
        } else {
            EXPECT_NEAR(got, c.expect, 1e-3f) << c.name;
        }
    }
}

}  // namespace
}  // namespace td::test
