// The authored world: the scenery sets as data meet the rules the track and
// the segment reset rely on, and the built templates carry what the runner
// and the placement roll expect (containers, obstacles, pick-ups, solid
// ground at y = 0, ramps you can run up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ContentFixture.h"
#include "content/Tuning.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/CreatePoolTerrains.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td::test {
namespace {

// Checks the authored track content in three stages: the raw set data through Problems, the
// templates and pool built from that data, and the colliders that rays meet on built segments. One
// test feeds Problems deliberately broken data, so that silence about the shipped sets carries
// weight. Template and pool tests need BuildTemplates before they read templates or fill a pool.
// The collider tests skip that step: they build one segment at a time by its code, work out world
// positions from the segment's own data, and compare what the rays hit with the tuning constants.
class WorldContentTest : public ContentTest<WorldContent> {};

// Length, speed and other keep their ObjectData defaults, so a case sets by hand just the field it
// is about.
ObjectData Obj(const char* kind, int lane, float z, const char* item = "") {
    ObjectData o;
    o.kind = kind;
    o.item = item;
    o.lane = lane;
    o.z = z;
    return o;
}

// A train of 12 that drives at the runner from z 26 of a 40 segment: it
// meets the runner about 24 nearer, so it blocks its lane from about 2 to 11.
ObjectData Driving(int lane, float z = 26) {
    ObjectData o = Obj("train", lane, z);
    // With z 26 the body ends at 38, inside the 40 segment, so fitting is no problem for a case
    // that uses the default position.
    o.length = 12;
    // Negative drives toward the runner; the case of a train that drives away flips this sign.
    o.speed = -0.2f;
    return o;
}

// True when at least one problem contains the text. A fault may raise further problems without
// failing its case, but the expected texts must stay parts of the messages that Problems writes.
bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(what) != std::string::npos; });
}

TEST_F(WorldContentTest, ShippedSetsMeetEveryDataRule) {
    // Stops here when nothing was loaded, so that the counts below are not blamed for it.
    ASSERT_TRUE(content.loaded());
    const std::vector<std::string> problems = content.data().Problems(tuning::kMaxShowFront);
    // Each problem becomes a failure of its own that does not stop the test, so one run lists them
    // all.
    for (const std::string& p : problems) ADD_FAILURE() << p;

    int normal = 0, bonus = 0;
    // A set, so a code used by several scenery sets counts once toward the fifteen.
    std::set<std::string> codes;
    for (const ScenerySetData& s : content.data().sets) {
        (s.bonus ? bonus : normal)++;
        for (const SegmentData& seg : s.segments) codes.insert(seg.code);
    }
    EXPECT_GE(normal, 3);
    EXPECT_GE(bonus, 1);
    EXPECT_GE(codes.size(), 15u) << "distinct segment templates";
}

// The check itself must catch each kind of fault, or the test above proves nothing.
TEST_F(WorldContentTest, DataCheckReportsEachKindOfFault) {
    // Builds the smallest world that passes: set0 and set1 are normal, set2 is the bonus set, and
    // the segments get codes such as set0_3. Cases below rely on these indexes and names.
    auto base = [] {
        WorldData d;
        for (int s = 0; s < 3; ++s) {
            ScenerySetData set;
            set.name = "set" + std::to_string(s);
            set.bonus = s == 2;
            // Six codes satisfy both limits for Problems(4): a normal list needs more than 4, a
            // bonus list more than 5. The two list cases shrink to exactly 4 and 5, the largest
            // sizes that must still be refused.
            for (int i = 0; i < 6; ++i) {
                SegmentData seg;
                seg.code = set.name + "_" + std::to_string(i);
                // One default coin row, without which every segment would be reported for having
                // none.
                seg.coins.push_back({});
                set.segments.push_back(seg);
                set.codes.push_back(seg.code);
            }
            d.sets.push_back(set);
        }
        return d;
    };
    // The unbroken world must give no problem at all; otherwise a case below could match a message
    // that was there before its change.
    ASSERT_TRUE(base().Problems(4).empty());

    struct Case {
        const char* name;
        // A plain function pointer, which accepts only lambdas without captures: a case can change
        // nothing but the world handed to it.
        void (*breakIt)(WorldData&);
        // Part of the message that Problems must give, not the whole text.
        const char* expect;
    };
    const Case cases[] = {
        {"short list", [](WorldData& d) { d.sets[0].codes.resize(4); }, "needs more than 4"},
        {"bonus list needs one more", [](WorldData& d) { d.sets[2].codes.resize(5); }, "needs more than 5"},
        {"code without segment", [](WorldData& d) { d.sets[0].codes.push_back("nowhere"); }, "has no segment"},
        {"alternative from another set", [](WorldData& d) { d.sets[0].segments[1].alternatives = {"set1_0"}; },
         "not in the set's code list"},
        {"only one normal set", [](WorldData& d) { d.sets[1].bonus = true; }, "fewer than two normal"},
        {"menu cannot start", [](WorldData& d) { d.sets[0].segments[0].supportMenu = false; }, "allow the menu"},
        {"no coins", [](WorldData& d) { d.sets[0].segments[2].coins.clear(); }, "no coin row"},
        {"out of lane", [](WorldData& d) { d.sets[0].segments[2].objects.push_back(Obj("barrierLow", 2, 10)); },
         "outside the lanes"},
        {"unknown pick-up", [](WorldData& d) { d.sets[0].segments[2].objects.push_back(Obj("item", 0, 10, "pizza")); },
         "unknown pick-up"},
        {"dangling alternative",
         [](WorldData& d) {
             // The barrier itself is valid; only the name of its alternative leads nowhere.
             ObjectData o = Obj("barrierLow", 0, 10);
             o.other = "ghost";
             d.sets[0].segments[2].objects.push_back(o);
         },
         "not among the segment's alternatives"},
        {"wall across the track",
         [](WorldData& d) {
             for (int lane = -1; lane <= 1; ++lane) d.sets[0].segments[3].objects.push_back(Obj("block", lane, 10));
         },
         "all three lanes blocked"},
        {"too long to fit", [](WorldData& d) { d.sets[0].segments[3].objects.push_back(Obj("train", 0, 30)); },
         "does not fit"},
        {"a block that drives",
         [](WorldData& d) {
             // Same speed as a valid driving train, so the kind alone makes this wrong.
             ObjectData o = Obj("block", 0, 20);
             o.speed = -0.2f;
             d.sets[0].segments[3].objects.push_back(o);
         },
         "only trains drive"},
        {"a train that drives away",
         [](WorldData& d) {
             ObjectData o = Driving(0);
             o.speed = 0.2f;
             d.sets[0].segments[3].objects.push_back(o);
         },
         "only trains drive"},
        {"meets the runner on the segment before",
         [](WorldData& d) { d.sets[0].segments[3].objects.push_back(Driving(0, 10)); }, "drives out of its segment"},
        // Parked, the train (26..38) would stand clear of the two blocks; it
        // drives into the gap they leave and closes the track.
        {"drives into the only gap",
         [](WorldData& d) {
             // The driving train closes the middle lane from about 2 to 11, and the blocks at 4
             // close the outer lanes within that stretch.
             auto& objs = d.sets[0].segments[3].objects;
             objs.push_back(Driving(0));
             objs.push_back(Obj("block", -1, 4));
             objs.push_back(Obj("block", 1, 4));
         },
         "all three lanes blocked"},
        // Lanes stay open at every depth, but only two lane changes away.
        {"no lane beside it",
         [](WorldData& d) {
             // The train takes lane -1 from about 2 to 11 and the barrier at 6 takes lane 0. Lane
             // 1 is free, yet a runner in lane -1 cannot reach it in one change.
             auto& objs = d.sets[0].segments[3].objects;
             objs.push_back(Driving(-1));
             objs.push_back(Obj("barrierLow", 0, 6));
         },
         "no open lane beside it"},
        {"something in its way",
         [](WorldData& d) {
             // The train starts at 26 and is met at about 2, so it would have to pass through the
             // barrier at 14.
             auto& objs = d.sets[0].segments[3].objects;
             objs.push_back(Driving(0));
             objs.push_back(Obj("barrierHigh", 0, 14));
         },
         "stands in the lane it drives down"},
        {"trap off the bonus road",
         [](WorldData& d) {
             // Set 0 is a normal set; the same piece in set 2 would be allowed.
             d.sets[0].segments[3].traps.push_back({0, 5, 10});
         },
         "belong to the bonus road"},
        {"trap past the end",
         [](WorldData& d) {
             // Uses the bonus set, where traps are allowed, so that the fit is what fails: 35 + 10
             // = 45, past the end at 40.
             d.sets[2].segments[3].traps.push_back({0, 35, 10});
         },
         "trap piece does not fit"},
        // The trap pieces give way under the runner: with a block in the
        // middle lane beside them, there is no way through.
        {"traps and a block across the road",
         [](WorldData& d) {
             // Both outer lanes give way from 5 to 25, and the block at 10 stands within that
             // stretch.
             auto& seg = d.sets[2].segments[3];
             seg.traps.push_back({-1, 5, 20});
             seg.traps.push_back({1, 5, 20});
             seg.objects.push_back(Obj("block", 0, 10));
         },
         "all three lanes blocked"},
        {"tunnel past the end",
         [](WorldData& d) {
             // 10 + 35 = 45, which is 5 past the end of the segment.
             d.sets[0].segments[3].tunnelZ = 10;
             d.sets[0].segments[3].tunnelLength = 35;
         },
         "tunnel does not fit"},
    };
    // Every case starts from a fresh base world, so one fault cannot leak into the next, and a
    // failed case does not stop the others.
    for (const Case& c : cases) {
        WorldData d = base();
        c.breakIt(d);
        EXPECT_TRUE(Mentions(d.Problems(4), c.expect)) << c.name;
    }
    // A train reached by a ramp is a way through, not a wall.
    WorldData ramped = base();
    // The trains at 10 fill all three lanes, and a single ramp in the middle lane is enough to
    // open the wall. Only the blocked message is ruled out here; other problems are not looked at.
    auto& objs = ramped.sets[0].segments[3].objects;
    objs.push_back(Obj("ramp", 0, 2));
    for (int lane = -1; lane <= 1; ++lane) objs.push_back(Obj("train", lane, 10));
    EXPECT_FALSE(Mentions(ramped.Problems(4), "blocked"));
    // A driving train with an empty lane beside it is fine, and so is one
    // whose lane is busy only where it has already gone by.
    WorldData fair = base();
    // The barrier at 6 in lane -1 stands beside the train, but lane 1 stays open. The one at 39 is
    // in the train's own lane, behind its tail at 26 + 12 = 38, so the train never drives over it.
    auto& fairObjs = fair.sets[0].segments[3].objects;
    fairObjs.push_back(Driving(0));
    fairObjs.push_back(Obj("barrierLow", -1, 6));
    fairObjs.push_back(Obj("barrierLow", 0, 39));
    // Unlike the ramp check, this wants no problem of any sort. The message asks for front() only
    // when the list holds something, since front() on an empty vector is undefined.
    EXPECT_TRUE(fair.Problems(4).empty()) << (fair.Problems(4).empty() ? "" : fair.Problems(4).front());
}

TEST_F(WorldContentTest, EveryTemplateHoldsPlaceableObjectsInItsContainers) {
    GameObject* root = content.BuildTemplates(world());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsPrefab());
    // Without this an empty template list would pass, as the loop would have nothing to check.
    ASSERT_FALSE(content.templates().empty());
    for (ObjectHandle h : content.templates()) {
        // Works on an instance, so GetStart and the Destroy at the end act on the copy and the
        // template remains for later use.
        GameObject* copy = world().Instantiate(h.Get());
        auto* info = copy->GetComponent<TerrainInformation>();
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(info->codeTerrain);
        EXPECT_TRUE(info->coinDisplays) << "coin containers on every segment";
        EXPECT_TRUE(info->coinInsteads);
        EXPECT_TRUE(info->objectTwoSide);
        const SegmentData* data = content.data().Find(info->codeTerrain);
        // The code carried by the copy leads back to its source data, so a template whose code is
        // lost or altered stops here.
        ASSERT_NE(data, nullptr);
        EXPECT_FLOAT_EQ(info->lengthTerrain, data->length);

        // Must come before the loops: they read listDisplays and listInsteads as GetStart leaves
        // them.
        info->GetStart();
        int coins = 0;
        for (ObjectHandle d : info->listDisplays) {
            GameObject* o = d.Get();
            ASSERT_NE(o, nullptr);
            auto* item = o->GetComponent<ItemInformation>();
            auto* barrier = o->GetComponent<BarrierController>();
            EXPECT_TRUE(item || barrier) << o->name() << " is neither an obstacle nor a pick-up";
            if (item && item->typeItem == TypeItems::coin) ++coins;
            // Alternatives named by a default object live in this segment's alternatives.
            ObjectHandle other = barrier ? barrier->objectOther : (item ? item->objectOther : ObjectHandle{});
            // Having no alternative is allowed: an empty handle gives null and the check is
            // skipped. When one is named, either container of alternatives will do, obstacles or
            // coins.
            if (GameObject* alt = other.Get()) {
                const bool inside = alt->transform().IsChildOf(&info->containInsteads.Get()->transform()) ||
                                    alt->transform().IsChildOf(&info->coinInsteads.Get()->transform());
                EXPECT_TRUE(inside) << o->name() << " names an alternative outside its segment";
            }
            // Everything lies within the segment and in a lane.
            const Vec3 p = o->transform().localPosition();
            // Local z runs from the middle of the segment, so a length of 40 allows 20 either way,
            // plus 0.01 for rounding. It is the object's position that is measured, not its far
            // ends.
            EXPECT_LE(std::fabs(p.z), data->length * 0.5f + 0.01f) << o->name();
        }
        EXPECT_GT(coins, 0);
        for (ObjectHandle d : info->listInsteads) {
            GameObject* o = d.Get();
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->GetComponent<ItemInformation>() || o->GetComponent<BarrierController>());
        }
        world().Destroy(copy);
    }
}

TEST_F(WorldContentTest, PoolBuildsEverySetFromTheContent) {
    // Comes before FillPool, which hands the pool what it is to build from.
    content.BuildTemplates(world());
    GameObject* poolObject = world().CreateObject("PoolTerrains");
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    content.FillPool(*pool);
    GameObject* camera = world().CreateObject("MainCamera");
    auto* track = camera->AddComponent<TerrainController>();
    content.FillTrack(*track);

    engine->Frame(0);
    pool->CallStart();
    // The frame count is bounded at one per object plus two spare, so a pool that stalls fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < pool->totalObject + 2 && pool->GetPercent() < 1; ++i) engine->Frame(0.02);
    ASSERT_FLOAT_EQ(pool->GetPercent(), 1.0f);
    // Pool lists and content sets must match in number and order, because the loop below pairs
    // them by index.
    ASSERT_EQ(pool->listUseTerrain.size(), content.data().sets.size());
    for (size_t s = 0; s < pool->listUseTerrain.size(); ++s) {
        const auto& codes = content.data().sets[s].codes;
        const auto& made = pool->listUseTerrain[s].listTerrain;
        // Fatal on purpose: made is indexed by the positions of codes just below.
        ASSERT_EQ(made.size(), codes.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            GameObject* o = made[i].Get();
            ASSERT_NE(o, nullptr) << "code " << codes[i] << " left a gap in the pool";
            EXPECT_EQ(o->GetComponent<TerrainInformation>()->codeTerrain, codes[i]);
        }
    }
    EXPECT_GE(track->listIndexScenesNormal.size(), 2u);
    ASSERT_FALSE(track->listIndexScenesBonus.empty());
    // The track's scene numbers index the content's sets. Each normal set must hold more segments
    // than the track shows ahead: showing 4 needs at least 5.
    for (int s : track->listIndexScenesNormal)
        EXPECT_GT(static_cast<int>(content.data().sets[static_cast<size_t>(s)].codes.size()),
                  track->maxShowTerrainFront);
    // The bonus limit comes from the segments kept behind, plus one; with 3 kept behind, at least
    // 5 codes are needed.
    for (int s : track->listIndexScenesBonus)
        EXPECT_GT(static_cast<int>(content.data().sets[static_cast<size_t>(s)].codes.size()),
                  track->maxShowTerrainBack + 1);
}

// The runner stands on the ground at y = 0 in every lane of every segment,
// and the side walls stop it before it leaves the track.
TEST_F(WorldContentTest, GroundAndWallsAreWhereTheRunnerExpectsThem) {
    // A layer number becomes a mask by shifting one bit: layer 8 gives 256. Rays with this mask
    // ignore everything but the ground.
    const LayerMask terrain{1u << static_cast<unsigned>(world().NameToLayer(kLayerTerrain))};
    float z0 = 0;
    for (const ScenerySetData& set : content.data().sets)
        for (const SegmentData& seg : set.segments) {
            SCOPED_TRACE(seg.code);
            GameObject* g = content.BuildSegment(world(), seg.code);
            g->transform().SetPosition({0, 0, z0});
            // Lanes are 5 apart, so x is -5, 0 and 5. The depths are fractions of the length from
            // the middle: for 40 they are -18, 0 and 18, close to both ends but off the seam.
            for (int lane = -1; lane <= 1; ++lane)
                for (float dz : {-0.45f, 0.0f, 0.45f}) {
                    RaycastHit hit;
                    const Vec3 from{5.0f * static_cast<float>(lane), 20, z0 + dz * seg.length};
                    // Fatal, since hit holds nothing worth reading after a miss.
                    ASSERT_TRUE(Physics::Raycast(from, Vec3::Down(), hit, 40, terrain));
                    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
                }
            for (const char* name : {segment_parts::kWallLeft, segment_parts::kWallRight}) {
                Transform* wall = g->transform().Find(name);
                ASSERT_NE(wall, nullptr) << name;
                auto* col = wall->gameObject()->GetComponent<BoxCollider>();
                ASSERT_NE(col, nullptr);
                // The same layer the obstacle test probes, so walls count as barriers and not as
                // ground.
                EXPECT_EQ(wall->gameObject()->layer(), world().NameToLayer(kLayerBarrier));
                const Bounds b = col->bounds();
                // The face nearer the middle is the one with the smaller distance from x = 0,
                // whichever side the wall is on: a wall from -9 to -8 gives 8, as does one from 8
                // to 9.
                const float inner = std::min(std::fabs(b.min().x), std::fabs(b.max().x));
                EXPECT_GT(inner, 6.5f) << "a wall must leave the outer lane free";
                EXPECT_LT(inner, 10.0f) << "the runner leaves the world beyond 10";
                EXPECT_GE(b.max().y, tuning::kColliderHeight) << "taller than the runner";
                EXPECT_NEAR(b.size().z, seg.length, 0.01f) << "along the whole segment";
            }
            world().Destroy(g);
            z0 += 200;  // apart, so the rays of one never meet another
        }
}

// Obstacle heights against the runner's moves: a knee-high barrier under a
// jump, a high barrier over a roll but not over a jump, a ramp whose top
// rises from the ground to a train roof.
TEST_F(WorldContentTest, ObstacleCollidersMatchTheMovesTheyAskFor) {
    // Only barrier colliders answer these rays, so a missing obstacle shows as a miss instead of a
    // hit on the ground.
    const LayerMask barrier{1u << static_cast<unsigned>(world().NameToLayer(kLayerBarrier))};
    struct Probe {
        const char* kind;
        float expectTop;     // y of the top face seen from above (-1: not checked)
        float expectBottom;  // y of the bottom face seen from below (-1: not checked)
    };
    const Probe probes[] = {
        {"barrierLow", tuning::kLowBarrierHeight, -1},
        {"barrierHigh", tuning::kHighBarrierTop, tuning::kHighBarrierBottom},
        {"train", tuning::kTrainHeight, -1},
        {"block", tuning::kTrainHeight, -1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.kind);
        // Find one segment with that obstacle and probe it in place.
        const SegmentData* seg = nullptr;
        // The test on a null obj keeps the first match; the loops run on but change nothing. The
        // pointers refer into the content's own data, which must stay unaltered while they are
        // used.
        const ObjectData* obj = nullptr;
        for (const ScenerySetData& s : content.data().sets)
            for (const SegmentData& sd : s.segments)
                for (const ObjectData& o : sd.objects)
                    if (!obj && o.kind == p.kind) seg = &sd, obj = &o;
        // Every probed kind has to occur somewhere in the shipped sets.
        ASSERT_NE(obj, nullptr);
        GameObject* g = content.BuildSegment(world(), seg->code);
        // A length of zero or less in the data stands for the default of that kind.
        const float len = obj->length > 0 ? obj->length : DefaultObstacleLength(obj->kind);
        // Data z counts from the near end of the segment while the built one is centred on the
        // origin, hence the half length taken off. A train at 26, 12 long, on a 40 segment has its
        // middle at 26 + 6 - 20 = 12.
        const Vec3 mid{5.0f * static_cast<float>(obj->lane), 0, obj->z + len * 0.5f - seg->length * 0.5f};
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(mid + Vec3{0, 30, 0}, Vec3::Down(), hit, 40, barrier));
        EXPECT_NEAR(hit.point.y, p.expectTop, 0.02f);
        if (p.expectBottom >= 0) {
            // Starts just above the ground and below the barrier, since a ray that begins inside a
            // box does not see it.
            ASSERT_TRUE(Physics::Raycast(mid + Vec3{0, 0.1f, 0}, Vec3::Up(), hit, 40, barrier));
            EXPECT_NEAR(hit.point.y, p.expectBottom, 0.02f);
        }
        world().Destroy(g);
    }
    // These compare the constants with each other, so a tuning change that breaks a move fails
    // even when the colliders still follow the data.
    EXPECT_LT(tuning::kLowBarrierHeight, tuning::kJumpNormalHeight) << "the jump clears the low barrier";
    EXPECT_LT(tuning::kColliderHeight * 0.5f, tuning::kHighBarrierBottom) << "a roll passes under";
    EXPECT_GT(tuning::kColliderHeight, tuning::kHighBarrierBottom) << "standing does not";
    EXPECT_GT(tuning::kHighBarrierTop, tuning::kJumpNormalHeight) << "a jump does not clear it";
    EXPECT_GT(tuning::kJumpPowerHeight, tuning::kTrainHeight) << "sneakers reach a roof";

    // The ramp: its surface rises linearly from the ground to the roof.
    const SegmentData* seg = nullptr;
    const ObjectData* ramp = nullptr;
    for (const ScenerySetData& s : content.data().sets)
        for (const SegmentData& sd : s.segments)
            for (const ObjectData& o : sd.objects)
                if (!ramp && o.kind == "ramp") seg = &sd, ramp = &o;
    ASSERT_NE(ramp, nullptr);
    GameObject* g = content.BuildSegment(world(), seg->code);
    // Moved far from the origin, where the obstacles above were probed; the ray positions below
    // add the same 500.
    g->transform().SetPosition({0, 0, 500});
    const float len = ramp->length > 0 ? ramp->length : DefaultObstacleLength("ramp");
    for (float t : {0.15f, 0.5f, 0.85f}) {
        RaycastHit hit;
        // For a ramp at 2, 10 long, on a 40 segment, the halfway point is 500 + 2 + 5 - 20 = 487.
        const float z = 500 + ramp->z + len * t - seg->length * 0.5f;
        ASSERT_TRUE(Physics::Raycast({5.0f * static_cast<float>(ramp->lane), 30, z}, Vec3::Down(), hit, 40, barrier));
        // Height grows in proportion to the way along: halfway up it is half a train's height. The
        // tolerance is wider than the 0.02 used for flat tops.
        EXPECT_NEAR(hit.point.y, tuning::kTrainHeight * t, 0.1f) << "at " << t << " of the ramp";
    }
}

}  // namespace
}  // namespace td::test
