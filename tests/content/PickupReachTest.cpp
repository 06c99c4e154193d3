// Every pick-up on a segment template can be taken by a runner: from the
// ground or from a roof under it, standing or at the top of a jump, and not
// buried in a wall. Read from the built colliders, so a pick-up authored in
// the wrong lane or at the wrong height fails here. And the bonus road, which
// is reached only through its pick-up, is on offer in every normal set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "world/ItemInformation.h"
#include "world/TerrainInformation.h"

namespace td::test {
namespace {

constexpr float kEps = 1e-3f;
constexpr float kRoll = tuning::kColliderHeight * 0.5f + 0.05f;

// Whether a runner standing, rolling or jumping on some floor of the column
// (the ground or the top of something in it) touches the band lo..hi.
bool Reachable(const std::vector<Span>& spans, float lo, float hi) {
    std::vector<float> floors{0.0f};
    for (const Span& s : spans)
        if (s.top <= hi + kEps) floors.push_back(s.top);
    for (float f : floors) {
        const bool buried = std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
            return f + 0.01f > s.bottom + kEps && f + 0.01f < s.top - kEps;
        });
        if (buried) continue;
        float ceiling = INFINITY;
        for (const Span& s : spans)  // a sliver at the floor (a ramp's foot) is no roof
            if (s.bottom >= f - kEps && s.top > f + kEps) ceiling = std::min(ceiling, s.bottom);
        if (ceiling - f < kRoll) continue;  // no room to be there at all
        const float reach = std::min(ceiling, f + tuning::kColliderHeight + tuning::kJumpNormalHeight);
        if (hi > f && lo < reach) return true;
    }
    return false;
}

// The probe itself, on hand-built columns.
TEST(PickupReachProbe, TellsATakeablePickUpFromAnUnreachableOne) {
    struct Case {
        const char* name;
        std::vector<Span> spans;
        float lo, hi;  // the pick-up's trigger, bottom and top
        bool expect;
    };
    const float train = tuning::kTrainHeight;
    const Case cases[] = {
        {"on open ground", {}, 0.5f, 2.1f, true},
        {"over a low barrier", {{0, tuning::kLowBarrierHeight}}, 0.5f, 2.1f, true},
        {"under a high barrier", {{tuning::kHighBarrierBottom, tuning::kHighBarrierTop}}, 0.5f, 2.1f, true},
        {"on a train roof", {{0, train}}, 4.2f, 5.8f, true},
        {"at a ramp's foot", {{-0.0001f, 0.00003f}}, 0.6f, 1.8f, true},
        {"inside a train", {{0, train}}, 0.5f, 2.1f, false},
        {"floating out of a jump's reach", {}, 8.0f, 9.6f, false},
        {"under a roof too low to stand under", {{0.6f, 4}}, 0.1f, 0.5f, false},
        {"above a roof, out of reach from it", {{0, train}}, 9.0f, 10.6f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Reachable(c.spans, c.lo, c.hi), c.expect) << c.name;
}

std::string Describe(const std::vector<Span>& spans) {
    std::string out;
    for (const Span& s : spans) out += ", solid " + std::to_string(s.bottom) + ".." + std::to_string(s.top);
    return out;
}

class PickupReachTest : public ContentTest<WorldContent> {};

TEST_F(PickupReachTest, EveryPickUpOnEverySegmentCanBeTaken) {
    ASSERT_TRUE(content.loaded());
    const LayerMask barrier{1u << static_cast<unsigned>(world().NameToLayer(kLayerBarrier))};
    float z0 = 0;
    int checked = 0;
    for (const ScenerySetData& set : content.data().sets)
        for (const SegmentData& seg : set.segments) {
            SCOPED_TRACE(set.name + " " + seg.code);
            GameObject* g = content.BuildSegment(world(), seg.code);
            ASSERT_NE(g, nullptr);
            g->transform().SetPosition({0, 0, z0});
            auto* info = g->GetComponent<TerrainInformation>();
            ASSERT_NE(info, nullptr);
            // Alternatives too: each may be the one a run shows.
            for (ObjectHandle h :
                 {info->containDisplays, info->containInsteads, info->coinDisplays, info->coinInsteads})
                ShowAll(h.Get());
            engine->Frame(0);  // the shown colliders join the physics world

            std::vector<ItemInformation*> items;
            g->GetComponentsInChildren<ItemInformation>(items, false);
            for (ItemInformation* item : items) {
                const BoxCollider* trigger = item->gameObject()->GetComponent<BoxCollider>();
                ASSERT_NE(trigger, nullptr) << item->gameObject()->name();
                const Bounds b = trigger->bounds();
                const std::vector<Span> spans = Column(b.center.x, b.center.z, barrier);
                EXPECT_TRUE(Reachable(spans, b.min().y, b.max().y))
                    << item->gameObject()->name() << " at x " << b.center.x << ", y " << b.center.y << ", "
                    << b.center.z - (z0 - seg.length * 0.5f) << " into the segment" << Describe(spans);
                ++checked;
            }
            world().Destroy(g);
            engine->Frame(0);
            z0 += 300;  // apart, so the rays of one never meet another
        }
    EXPECT_GT(checked, 100);
}

// The bonus road is reached only through its pick-up: every normal set must
// offer it on a segment its order actually places, now and then.
TEST_F(PickupReachTest, EveryNormalSetOffersTheBonusRoadNowAndThen) {
    ASSERT_TRUE(content.loaded());
    int normal = 0;
    for (const ScenerySetData& set : content.data().sets) {
        if (set.bonus) continue;
        ++normal;
        SCOPED_TRACE(set.name);
        int offers = 0;
        for (const SegmentData& seg : set.segments) {
            if (std::find(set.codes.begin(), set.codes.end(), seg.code) == set.codes.end()) continue;
            for (const ObjectData& o : seg.objects) {
                if (o.kind != "item" || o.item != "roadBonus") continue;
                ++offers;
                EXPECT_GT(o.percentShow, 0) << seg.code << ": never shown";
                EXPECT_LT(o.percentShow, 100) << seg.code << ": a treat, not a part of every pass";
            }
        }
        EXPECT_GE(offers, 1) << "no way onto the bonus road from this set";
    }
    EXPECT_GE(normal, 3);
}

}  // namespace
}  // namespace td::test
