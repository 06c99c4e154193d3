// Ray casts, sphere overlaps and bounds, with layer masks and triggers.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace td::test {
namespace {

// A strip of track: ground, a coin trigger, a barrier, a ball, a pole, and
// an object on "Ignore Raycast".
struct QueryScene : PhysicsTest {
    int terrain = 0, barrier = 0;
    GameObject* hidden = nullptr;
    GameObject* switchedOff = nullptr;
    void SetUp() override {
        // Both layers are looked up before the objects are made, since SetLayer below and the
        // masks in the tests use the numbers.
        terrain = world.NameToLayer("ZPL-Terrain");
        barrier = world.NameToLayer("ZPL-Barrier");
        MakeBox("ground", {0, -0.5f, 0}, {10, 1, 40})->SetLayer(terrain);
        // The coin spans z = 2.5 to 3.5 and the barrier 4.5 to 5.5, so a ray from z = 0 going
        // forward meets them at 2.5 and 4.5.
        MakeBox("coin", {0, 0.5f, 3}, {1, 1, 1}, true);
        MakeBox("barrier", {0, 0.5f, 5}, {4, 1, 1})->SetLayer(barrier);
        GameObject* ball = world.CreateObject("ball");
        ball->transform().SetPosition({5, 0.5f, 0});
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        GameObject* pole = world.CreateObject("pole");
        // Centred at y = 2 with height 4, the pole reaches from 0 to 4, and its side facing the
        // origin is at x = -4.75.
        pole->transform().SetPosition({-5, 2, 0});
        auto* cap = pole->AddComponent<CapsuleCollider>();
        cap->radius = 0.25f;
        cap->height = 4;
        MakeBox("ghost", {0, 0.5f, -3})->SetLayer(2);
        hidden = MakeBox("hidden", {0, 0.5f, -6});
        // Two ways of being absent: here the whole object is inactive, while the next one stays
        // active with only its collider disabled.
        hidden->SetActive(false);
        switchedOff = MakeBox("off", {0, 0.5f, -8});
        switchedOff->GetComponent<BoxCollider>()->SetEnabled(false);
    }
    LayerMask Mask(std::initializer_list<int> layers) {
        LayerMask m{0};
        // Sets one bit per layer, so layers 1 and 3 give binary 1010, and an empty list gives 0.
        // The shift is defined only for 0 to 31, so each name must have resolved to a real layer.
        for (int l : layers) m.bits |= 1u << l;
        return m;
    }
};

struct RayCase {
    // Also becomes the test's name suffix, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    int mask;  // 0 default, 1 all, 2 terrain only, 3 barrier only, 4 nothing
    QueryTriggerInteraction triggers;
    const char* expect;  // "" for no hit
    // World units from the origin, whatever the length of direction; read only when a hit is
    // expected.
    float distance;
    Vec3 normal;
    // googletest picks this up to print the parameter; without it a failure would show the struct
    // as raw bytes.
    friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class RayTest : public QueryScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTest, HitsTheNearestAcceptedSurface) {
    const RayCase& c = GetParam();
    // Built inside the test because the layer numbers exist only after SetUp. The order must match
    // the numbering of RayCase::mask.
    LayerMask masks[] = {Physics::DefaultRaycastLayers, Physics::AllLayers, Mask({terrain}), Mask({barrier}),
                         LayerMask::None()};
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, masks[c.mask], c.triggers);
    // The overload without a hit record must agree with the full one on every case.
    bool any = Physics::Raycast(c.origin, c.direction, c.maxDistance, masks[c.mask], c.triggers);
    EXPECT_EQ(got, any);
    if (std::string(c.expect).empty()) {
        EXPECT_FALSE(got) << c.name << " hit " << (got ? hit.gameObject()->name() : "");
        return;
    }
    // Stops here on a miss, because the checks below read the hit record.
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(hit.gameObject()->name(), c.expect) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    ExpectVecNear(hit.normal, c.normal);
    // Normalised so that distance is a length along the ray: with direction {0, -10, 0} and
    // distance 5 the point is y = 0, where the raw direction would give -45.
    Vec3 dir = c.direction.Normalized();
    ExpectVecNear(hit.point, c.origin + dir * c.distance);
}

using Q = QueryTriggerInteraction;
// The numbers follow from the faces laid out in SetUp. From y = 5 the ground is 5 away, so a limit
// of 4.9 falls short by 0.1; from z = 3 inside the coin, the barrier's face at 4.5 is 1.5 ahead.
// The forward rays run at y = 0.5, above the ground's top at 0, which is why the terrain mask
// finds nothing there.
INSTANTIATE_TEST_SUITE_P(
    Rays, RayTest,
    ::testing::Values(
        RayCase{"down_to_ground", {0, 5, 0}, {0, -1, 0}, Physics::kInfinity, 0, Q::UseGlobal, "ground", 5, {0, 1, 0}},
        RayCase{"unnormalised_direction", {0, 5, 0}, {0, -10, 0}, 50, 0, Q::UseGlobal, "ground", 5, {0, 1, 0}},
        RayCase{"too_short", {0, 5, 0}, {0, -1, 0}, 4.9f, 0, Q::UseGlobal, "", 0, {}},
        RayCase{"forward_meets_trigger", {0, 0.5f, 0}, {0, 0, 1}, 100, 1, Q::UseGlobal, "coin", 2.5f, {0, 0, -1}},
        RayCase{"forward_ignoring_triggers", {0, 0.5f, 0}, {0, 0, 1}, 100, 1, Q::Ignore, "barrier", 4.5f, {0, 0, -1}},
        RayCase{"barrier_mask_skips_coin", {0, 0.5f, 0}, {0, 0, 1}, 100, 3, Q::Collide, "barrier", 4.5f, {0, 0, -1}},
        RayCase{"terrain_mask_misses_ahead", {0, 0.5f, 0}, {0, 0, 1}, 100, 2, Q::UseGlobal, "", 0, {}},
        RayCase{"empty_mask", {0, 5, 0}, {0, -1, 0}, 100, 4, Q::UseGlobal, "", 0, {}},
        // A probe inside a volume does not see that volume, only what is beyond.
        RayCase{"from_inside_the_ground", {0, -0.1f, 0}, {0, -1, 0}, 100, 1, Q::UseGlobal, "", 0, {}},
        RayCase{"from_inside_the_coin", {0, 0.5f, 3}, {0, 0, 1}, 100, 1, Q::UseGlobal, "barrier", 1.5f, {0, 0, -1}},
        // "Ignore Raycast" is out of the default mask, in when asked for.
        RayCase{"backwards_default_mask", {0, 0.5f, 0}, {0, 0, -1}, 100, 0, Q::UseGlobal, "", 0, {}},
        RayCase{"backwards_all_layers", {0, 0.5f, 0}, {0, 0, -1}, 100, 1, Q::UseGlobal, "ghost", 2.5f, {0, 0, 1}},
        RayCase{"sphere_side", {0, 0.5f, 0}, {1, 0, 0}, 100, 0, Q::UseGlobal, "ball", 4.5f, {-1, 0, 0}},
        RayCase{"sphere_top", {5, 3, 0}, {0, -1, 0}, 100, 0, Q::UseGlobal, "ball", 2, {0, 1, 0}},
        RayCase{"capsule_side", {0, 2, 0}, {-1, 0, 0}, 100, 0, Q::UseGlobal, "pole", 4.75f, {1, 0, 0}},
        RayCase{"capsule_end", {-5, 10, 0}, {0, -1, 0}, 100, 0, Q::UseGlobal, "pole", 6, {0, 1, 0}},
        RayCase{"zero_direction", {0, 5, 0}, {0, 0, 0}, 100, 1, Q::UseGlobal, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryScene, RaycastAllListsEveryHitNearestFirst) {
    // The ray also runs through the places of "off" at z = -8 and "hidden" at z = -6, so they
    // would be listed if they counted. The expected hits lie at distances 16.5, 22.5 and 24.5.
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0.5f, -20}, {0, 0, 1}, 100, Physics::AllLayers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject()->name());
    // Hidden and switched-off colliders are not there.
    EXPECT_EQ(names, (std::vector<std::string>{"ghost", "coin", "barrier"}));
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; }));
    // With the global setting off the coin drops out, leaving the ghost and the barrier.
    physics.queriesHitTriggers = false;
    EXPECT_EQ(Physics::RaycastAll({0, 0.5f, -20}, {0, 0, 1}, 100, Physics::AllLayers).size(), 2u);
}

struct OverlapCase {
    const char* name;
    Vec3 center;
    float radius;
    int mask;  // 0 all, 1 barrier only, 2 all but terrain
    QueryTriggerInteraction triggers;
    // Copied into physics.queriesHitTriggers before the query; it decides the outcome only when
    // triggers is UseGlobal, as Collide and Ignore override it.
    bool globalTriggers;
    std::vector<std::string> expect;  // in creation order
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class OverlapTest : public QueryScene, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, FindsTheAcceptedCollidersInCreationOrder) {
    const OverlapCase& c = GetParam();
    // Indexed by OverlapCase::mask. The last entry inverts the terrain bit, which leaves the other
    // 31 layers set.
    LayerMask masks[] = {Physics::AllLayers, Mask({barrier}), LayerMask{~(1u << terrain)}};
    physics.queriesHitTriggers = c.globalTriggers;
    std::vector<std::string> names;
    for (Collider* col : Physics::OverlapSphere(c.center, c.radius, masks[c.mask], c.triggers))
        names.push_back(col->gameObject()->name());
    // Comparing whole vectors also fails on a wrong order or on a collider reported twice.
    EXPECT_EQ(names, c.expect) << c.name;
}

// The runner sphere at z = 4 is 0.5 from the coin, the barrier and the ground, well within its
// radius. For the ball, the centres are 1.5 apart, exactly 1.0 + 0.5, and y = 2.01 opens a gap of
// 0.01. The pole's axis is 0.5 away, inside 0.25 + 0.3. The sphere at z = -7 would reach both
// absent boxes, each 0.5 away, but not the ghost.
INSTANTIATE_TEST_SUITE_P(
    Spheres, OverlapTest,
    ::testing::Values(
        OverlapCase{"around_the_runner", {0, 0.5f, 4}, 1.5f, 0, Q::UseGlobal, true, {"ground", "coin", "barrier"}},
        OverlapCase{"barriers_only", {0, 0.5f, 4}, 1.5f, 1, Q::UseGlobal, true, {"barrier"}},
        OverlapCase{"no_terrain", {0, 0.5f, 4}, 1.5f, 2, Q::UseGlobal, true, {"coin", "barrier"}},
        OverlapCase{"triggers_off_globally", {0, 0.5f, 4}, 1.5f, 2, Q::UseGlobal, false, {"barrier"}},
        OverlapCase{"triggers_asked_for", {0, 0.5f, 4}, 1.5f, 2, Q::Collide, false, {"coin", "barrier"}},
        OverlapCase{"triggers_refused", {0, 0.5f, 4}, 1.5f, 2, Q::Ignore, true, {"barrier"}},
        // Exactly touching the ball's surface counts; a hair beyond does not.
        OverlapCase{"touching_ball", {5, 2, 0}, 1.0f, 2, Q::UseGlobal, true, {"ball"}},
        OverlapCase{"just_past_ball", {5, 2.01f, 0}, 1.0f, 2, Q::UseGlobal, true, {}},
        OverlapCase{"round_pole", {-4.5f, 3, 0}, 0.3f, 0, Q::UseGlobal, true, {"pole"}},
        // Hidden and switched-off colliders never show up.
        OverlapCase{"hidden_and_off", {0, 0.5f, -7}, 1.6f, 2, Q::UseGlobal, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BoundsFollowMovesScaleRotationAndSettings) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* o = MakeBox("box", {1, 0, 0}, {1, 2, 4}, false, &parent->transform());
    auto* box = o->GetComponent<BoxCollider>();
    ExpectVecNear(box->bounds().center, {1, 0, 0});
    ExpectVecNear(box->bounds().size(), {1, 2, 4});

    parent->transform().SetPosition({0, 3, 0});
    // The parent's scale acts on the child's offset as well as its size: local x = 1 becomes 2,
    // and the parent's own move supplies y = 3.
    parent->transform().SetLocalScale({2, 2, 2});
    ExpectVecNear(box->bounds().center, {2, 3, 0});
    ExpectVecNear(box->bounds().size(), {2, 4, 8});

    // A quarter turn about y swaps the x and z extents.
    parent->transform().SetLocalScale({1, 1, 1});
    o->transform().SetLocalEulerAngles({0, 90, 0});
    ExpectVecNear(box->bounds().size(), {4, 2, 1});

    box->center = {0, 1, 0};
    // A cube looks the same after the quarter turn, so the size stays 2 on each axis. The centre
    // adds up from the parent's y = 3, the box's x = 1 and the collider's own offset of y = 1.
    box->size = {2, 2, 2};
    ExpectVecNear(box->bounds().center, {1, 4, 0});
    ExpectVecNear(box->bounds().size(), {2, 2, 2});
    // The box now spans x from 0 to 2, y from 3 to 5 and z from -1 to 1; one probe is just inside
    // a corner, the next just past the x face.
    EXPECT_TRUE(box->bounds().Contains({1.9f, 4.9f, 0.9f}));
    EXPECT_FALSE(box->bounds().Contains({2.1f, 4, 0}));

    // A sphere takes the largest scale; a capsule lies along its axis.
    GameObject* s = world.CreateObject("s");
    s->transform().SetLocalScale({1, 3, 1});
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    // Radius 0.5 times the largest scale 3 gives 1.5, so the diameter is 3 on every axis,
    // including the unscaled ones.
    ExpectVecNear(sphere->bounds().size(), {3, 3, 3});
    GameObject* c = world.CreateObject("c");
    auto* cap = c->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3;
    // Direction 0 lays the capsule along x, so the height shows up as the x size.
    cap->direction = 0;
    ExpectVecNear(cap->bounds().size(), {3, 1, 1});
    cap->height = 0.5f;  // shorter than its width: a ball
    ExpectVecNear(cap->bounds().size(), {1, 1, 1});
}

// Queries keep what they can from one to the next (each collider's world
// volume, each proxy's layer): whatever changed in between must show in the
// very next query, with no physics step between.
TEST_F(PhysicsTest, QueriesSeeEveryChangeMadeSinceTheLastOne) {
    const int barrier = world.NameToLayer("ZPL-Barrier");
    // Only the box under test is put on this layer, so nothing else can answer the queries.
    const LayerMask barriers{1u << barrier};
    struct Case {
        // Labels failures and names the parent, and the loop also compares it with "its size" to
        // choose the expectations, so that text must stay the same in both places.
        const char* what;
        std::function<void(GameObject* parent, GameObject* box)> change;
    } cases[] = {
        {"the parent moves the box off the ray",
         [](GameObject* p, GameObject*) {
             p->transform().SetPosition({3, 0, 0});
         }},
        {"the parent shrinks it",
         [](GameObject* p, GameObject*) {
             // Scaling y by 0.1 also pulls the centre down from 0.5 to 0.05, so the box ends at y
             // = 0.1, below both the ray at 0.5 and the sphere's lowest point at 0.3.
             p->transform().SetLocalScale({1, 0.1f, 1});
         }},
        {"its own move",
         [](GameObject*, GameObject* b) {
             b->transform().SetLocalPosition({0, 5, 5});
         }},
        {"its size",
         [](GameObject*, GameObject* b) {
             // Half of the new depth is 0.05, which moves the near face from z = 4.5 to 4.95 while
             // the centre stays put.
             b->GetComponent<BoxCollider>()->size = {1, 1, 0.1f};
         }},
        {"its centre",
         [](GameObject*, GameObject* b) {
             // The offset lifts the volume to y = 3 to 4 although the object itself does not move.
             b->GetComponent<BoxCollider>()->center = {0, 3, 0};
         }},
        {"its layer", [](GameObject*, GameObject* b) { b->SetLayer(0); }},
        {"its object switched off", [](GameObject*, GameObject* b) { b->SetActive(false); }},
        {"its collider switched off",
         [](GameObject*, GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = world.CreateObject(std::string("parent ") + c.what);
        GameObject* box = MakeBox("box", {0, 0.5f, 5}, {1, 1, 1}, false, &parent->transform());
        box->SetLayer(barrier);
        std::vector<Collider*> seen;
        RaycastHit hit;
        // A ray along the ground and a sphere round the box's middle both
        // find it; the size change keeps the sphere's touch but not the ray's
        // first distance.
        ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vec3::Forward(), hit, 20, barriers));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        // Together with the ray above, this query runs before the change so that there is kept
        // data that could go stale; without it the later checks would prove little.
        ASSERT_EQ(Physics::OverlapSphere({0, 0.5f, 5}, 0.2f, seen, barriers), 1);
        c.change(parent, box);
        const bool rayHits = Physics::Raycast({0, 0.5f, 0}, Vec3::Forward(), hit, 20, barriers);
        // The one change that leaves the box in the path of both queries, so the ray must still
        // hit, only farther away.
        if (std::string(c.what) == "its size") {
            ASSERT_TRUE(rayHits);
            EXPECT_NEAR(hit.distance, 4.95f, 1e-4f);
        } else {
            EXPECT_FALSE(rayHits) << hit.distance;
            EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 5}, 0.2f, seen, barriers), 0);
        }
        // The next round expects exactly one collider within the sphere, so this round's box has
        // to go along with its parent.
        world.Destroy(parent);
    }
}

}  // namespace
}  // namespace td::test
