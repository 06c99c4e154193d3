// Contacts and triggers: who hears what, with which points and normals, and
// what happens when objects leave, shrink or get destroyed meanwhile.
#include "PhysicsFixture.h"

namespace td::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, FallingCrateLandsRestsAndHearsExitWhenGroundGoes) {
    GameObject* ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("crate", {0, 2, 0});
    Rigidbody* rb = AddBody(crate);
    Recorder* crateEars = Listen(crate);
    Recorder* groundEars = Listen(ground);

    int frames = 0;
    while (crateEars->heard.empty() && frames < 200) Frames(), ++frames;
    ASSERT_EQ(crateEars->Kinds(), (std::vector<std::string>{"enter:ground"}));
    ASSERT_EQ(groundEars->Kinds(), (std::vector<std::string>{"enter:crate"}));

    const Heard& onCrate = crateEars->heard[0];
    const Heard& onGround = groundEars->heard[0];
    EXPECT_EQ(onCrate.contactCount, 1);
    // The middle of the overlap: under the crate's centre, at the ground's top.
    ExpectVecNear(onCrate.point, {0, 0, 0}, 0.02f);
    ExpectVecNear(onGround.point, onCrate.point, 1e-6f);
    // Each side's normal points from the other towards itself.
    ExpectVecNear(onCrate.normal, {0, 1, 0});
    ExpectVecNear(onGround.normal, {0, -1, 0});
    // The crate came down: as seen from it the ground rushes up.
    EXPECT_GT(onCrate.relativeVelocity.y, 1.0f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -onCrate.relativeVelocity.y, 1e-6f);

    // Resting: it holds still on top, and the contact does not flicker.
    Frames(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(crateEars->heard.size(), 1u);
    EXPECT_TRUE(physics.AreTouching(crate->GetComponent<BoxCollider>(), ground->GetComponent<BoxCollider>()));

    // The ground is hidden (a recycled segment): the crate hears the exit
    // with the contact last seen; the hidden ground hears nothing.
    ground->SetActive(false);
    Frames();
    ASSERT_EQ(crateEars->Kinds(), (std::vector<std::string>{"enter:ground", "exit:ground"}));
    EXPECT_EQ(groundEars->heard.size(), 1u);
    const Heard& exit = crateEars->heard[1];
    EXPECT_EQ(exit.contactCount, 1);
    ExpectVecNear(exit.point, {0, 0, 0}, 0.02f);
    ExpectVecNear(exit.normal, {0, 1, 0});
    // With nothing below it falls again, asleep or not.
    float y = crate->transform().position().y;
    Frames(10);
    EXPECT_LT(crate->transform().position().y, y - 0.05f);
    EXPECT_LT(rb->velocity().y, 0);
}

// The runner's collision volume is a child of the body. Where a contact
// lies in that child's frame tells a landing from a side or frontal hit.
struct SideCase {
    const char* name;
    Vec3 obstaclePos;  // relative to the collision child's centre
    Vec3 obstacleSize;
    Vec3 localPoint;  // expected contact point in the child's frame
    Vec3 normal;      // expected normal as the runner hears it
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerContactTest : public PhysicsTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(RunnerContactTest, PointAndNormalTellWhereTheRunnerWasTouched) {
    const SideCase& c = GetParam();
    GameObject* runner = world.CreateObject("runner");
    Rigidbody* rb = AddBody(runner, false, false);
    Recorder* rootEars = Listen(runner);
    GameObject* volume = MakeBox("volume", {0, 0.5f, 0}, {1, 1, 1}, false, &runner->transform());
    Recorder* childEars = Listen(volume);
    GameObject* obstacle = MakeBox("obstacle", Vec3{0, 0.5f, 0} + c.obstaclePos, c.obstacleSize);
    (void)obstacle;

    Frames();
    // Both the collider's object and the body's object hear it.
    ASSERT_EQ(rootEars->Kinds(), (std::vector<std::string>{"enter:obstacle"})) << c.name;
    ASSERT_EQ(childEars->Kinds(), (std::vector<std::string>{"enter:obstacle"})) << c.name;
    const Heard& h = rootEars->heard[0];
    EXPECT_EQ(h.thisCollider, volume->GetComponent<BoxCollider>());
    // Reported where the volumes meet once the runner was pushed out.
    Vec3 local = volume->transform().InverseTransformPoint(h.point);
    ExpectVecNear(local, c.localPoint, 0.01f);
    ExpectVecNear(h.normal, c.normal);
    // The body was pushed out along that normal, by the overlap of 0.1.
    ExpectVecNear(runner->transform().position(), c.normal * 0.1f, 0.002f);
    EXPECT_NEAR(Dot(rb->velocity(), c.normal), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, RunnerContactTest,
    ::testing::Values(SideCase{"below", {0, -0.9f, 0}, {1, 1, 1}, {0, -0.5f, 0}, {0, 1, 0}},
                      SideCase{"left", {-0.9f, 0, 0}, {1, 1, 1}, {-0.5f, 0, 0}, {1, 0, 0}},
                      SideCase{"right", {0.9f, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, {-1, 0, 0}},
                      // A wide, tall wall ahead: the point sits on the runner's
                      // front, centred across it.
                      SideCase{"front", {0, 1, 0.9f}, {4, 4, 1}, {0, 0, 0.5f}, {0, 0, -1}},
                      // A low barrier ahead: centred across, low on the front.
                      SideCase{"low front", {0, -0.25f, 0.9f}, {4, 0.5f, 1}, {0, -0.25f, 0.5f}, {0, 0, -1}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ContactTest, RunnerPassesThroughCoinTriggerWithOneEnterAndOneExit) {
    GameObject* runner = world.CreateObject("runner");
    AddBody(runner, false, false);
    Recorder* runnerEars = Listen(runner);
    MakeBox("volume", {0, 0.5f, 0}, {1, 1, 1}, false, &runner->transform());
    GameObject* coin = MakeBox("coin", {0, 0.5f, 5}, {0.6f, 0.6f, 0.2f}, true);
    Recorder* coinEars = Listen(coin);

    // The track brings the coin to the runner and past it.
    for (int i = 0; i < 50; ++i) {
        coin->transform().Translate({0, 0, -0.2f});
        Frames();
    }
    EXPECT_EQ(runnerEars->Kinds(), (std::vector<std::string>{"trigger-enter:coin", "trigger-exit:coin"}));
    EXPECT_EQ(coinEars->Kinds(), (std::vector<std::string>{"trigger-enter:volume", "trigger-exit:volume"}));
    // A trigger never pushes.
    ExpectVecNear(runner->transform().position(), {0, 0, 0}, 1e-6f);
}

TEST_F(ContactTest, ManyRestingContactsStayQuietStepAfterStep) {
    // Made right to left, so the order along x is the reverse of the order
    // of making; each crate straddles the seam of two tiles.
    std::vector<Recorder*> ears, tileEars;
    std::vector<GameObject*> crates;
    for (int i = 9; i >= 0; --i) {
        tileEars.push_back(Listen(MakeBox("tile", {i * 2.0f, -0.5f, 0}, {2, 1, 2})));
        GameObject* crate = MakeBox("crate", {i * 2.0f + 1, 0.5f, 0});
        AddBody(crate);
        crates.push_back(crate);
        ears.push_back(Listen(crate));
    }
    Frames(200);
    for (size_t i = 0; i < ears.size(); ++i) {
        int tiles = i == 0 ? 1 : 2;  // the rightmost crate overhangs the last tile
        EXPECT_EQ(ears[i]->Count("enter"), tiles) << "crate " << i;
        EXPECT_EQ(ears[i]->Count("exit"), 0) << "crate " << i;
    }
    EXPECT_EQ(physics.TouchingPairCount(), 19u);

    // Two crates in the middle leave: their four contacts end, nothing else.
    auto tilesHeard = [&](const char* kind) {
        int n = 0;
        for (Recorder* r : tileEars) n += r->Count(kind);
        return n;
    };
    int entersBefore = tilesHeard("enter");
    ASSERT_EQ(tilesHeard("exit"), 0);
    crates[4]->SetActive(false);
    crates[6]->SetActive(false);
    Frames(20);
    EXPECT_EQ(tilesHeard("exit"), 4);
    EXPECT_EQ(tilesHeard("enter"), entersBefore);
    for (size_t i = 0; i < ears.size(); ++i)
        if (i != 4 && i != 6) {
            EXPECT_EQ(ears[i]->Count("exit"), 0) << "crate " << i;
        }
    EXPECT_EQ(physics.TouchingPairCount(), 15u);
}

// Which pairs count: a body on one side at least, a dynamic one for solid
// contacts, never two colliders of one body, never ignored layers.
struct PairCase {
    const char* name;
    int aBody;  // 0 none, 1 kinematic, 2 dynamic
    bool aTrigger;
    int bBody;
    bool bTrigger;
    bool sameBody;  // b is a second collider of a's body
    bool ignoredLayers;
    int collisions;        // enters heard by a
    int triggers;          // trigger enters heard by a
    float aMoves, bMoves;  // push-out along x
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PairRuleTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRuleTest, OnlyTheRightPairsTouchAndPush) {
    const PairCase& c = GetParam();
    GameObject* a = MakeBox("a", {0, 0, 0});
    a->GetComponent<BoxCollider>()->isTrigger = c.aTrigger;
    if (c.aBody) AddBody(a, c.aBody == 1, false);
    GameObject* b;
    if (c.sameBody) {
        b = MakeBox("b", {0.8f, 0, 0}, {1, 1, 1}, c.bTrigger, &a->transform());
    } else {
        b = MakeBox("b", {0.8f, 0, 0}, {1, 1, 1}, c.bTrigger);
        if (c.bBody) AddBody(b, c.bBody == 1, false);
    }
    if (c.ignoredLayers) {
        a->SetLayer(9);
        b->SetLayer(10);
        physics.IgnoreLayerCollision(10, 9);
    }
    Recorder* ears = Listen(a);
    Frames();
    EXPECT_EQ(ears->Count("enter"), c.collisions) << c.name;
    EXPECT_EQ(ears->Count("trigger-enter"), c.triggers) << c.name;
    EXPECT_NEAR(a->transform().position().x, c.aMoves, 1e-4f) << c.name;
    EXPECT_NEAR(b->transform().position().x - (c.sameBody ? a->transform().position().x : 0), 0.8f + c.bMoves, 1e-4f)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PairRuleTest,
    ::testing::Values(PairCase{"static_static", 0, false, 0, false, false, false, 0, 0, 0, 0},
                      PairCase{"static_trigger_static", 0, true, 0, false, false, false, 0, 0, 0, 0},
                      PairCase{"kinematic_static", 1, false, 0, false, false, false, 0, 0, 0, 0},
                      PairCase{"kinematic_kinematic", 1, false, 1, false, false, false, 0, 0, 0, 0},
                      PairCase{"kinematic_trigger_static", 1, true, 0, false, false, false, 0, 1, 0, 0},
                      PairCase{"dynamic_static", 2, false, 0, false, false, false, 1, 0, -0.2f, 0},
                      PairCase{"dynamic_kinematic", 2, false, 1, false, false, false, 1, 0, -0.2f, 0},
                      PairCase{"kinematic_dynamic", 1, false, 2, false, false, false, 1, 0, 0, 0.2f},
                      PairCase{"dynamic_dynamic_split", 2, false, 2, false, false, false, 1, 0, -0.1f, 0.1f},
                      PairCase{"dynamic_static_trigger", 2, false, 0, true, false, false, 0, 1, 0, 0},
                      PairCase{"same_body", 2, false, 0, false, true, false, 0, 0, 0, 0},
                      PairCase{"ignored_layers", 2, false, 0, false, false, true, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider that stops taking part ends its contacts: with exits when it
// was disabled or hidden, silently when its object was destroyed.
enum class Leave { DisableCollider, Deactivate, Destroy, DestroyAndFree };
struct LeaveCase {
    const char* name;
    Leave how;
    bool crateLeaves;  // else the ground leaves
    int crateExits, groundExits;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ContactsEndAsDocumented) {
    const LeaveCase& c = GetParam();
    GameObject* ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("crate", {0, 0.49f, 0});
    AddBody(crate);
    Recorder* crateEars = Listen(crate);
    Recorder* groundEars = Listen(ground);
    Frames(3);
    ASSERT_EQ(crateEars->Count("enter"), 1);

    GameObject* leaving = c.crateLeaves ? crate : ground;
    switch (c.how) {
        case Leave::DisableCollider:
            leaving->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        case Leave::Deactivate:
            leaving->SetActive(false);
            break;
        case Leave::Destroy:
            world.Destroy(leaving);
            break;
        case Leave::DestroyAndFree:
            world.Destroy(leaving);
            world.FlushDestroyed();  // as at the end of the frame it was destroyed in
            break;
    }
    Frames(5);
    bool crateGone = c.crateLeaves && (c.how == Leave::Destroy || c.how == Leave::DestroyAndFree);
    bool groundGone = !c.crateLeaves && (c.how == Leave::Destroy || c.how == Leave::DestroyAndFree);
    // (A destroyed side's recorder is freed by now.)
    if (!crateGone) {
        EXPECT_EQ(crateEars->Count("exit"), c.crateExits) << c.name;
    }
    if (!groundGone) {
        EXPECT_EQ(groundEars->Count("exit"), c.groundExits) << c.name;
    }
    EXPECT_EQ(physics.TouchingPairCount(), 0u) << c.name;

    // Back again (where it can be): the contact starts over.
    if (c.how == Leave::DisableCollider || c.how == Leave::Deactivate) {
        crate->transform().SetPosition({0, 0.49f, 0});
        if (c.how == Leave::DisableCollider) leaving->GetComponent<BoxCollider>()->SetEnabled(true);
        if (c.how == Leave::Deactivate) leaving->SetActive(true);
        Frames();
        EXPECT_EQ(crateEars->Count("enter"), 2) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(LeaveCase{"ground_collider_disabled", Leave::DisableCollider, false, 1, 1},
                                           LeaveCase{"ground_hidden", Leave::Deactivate, false, 1, 0},
                                           LeaveCase{"ground_destroyed", Leave::Destroy, false, 0, 0},
                                           LeaveCase{"ground_destroyed_and_freed", Leave::DestroyAndFree, false, 0, 0},
                                           LeaveCase{"crate_collider_disabled", Leave::DisableCollider, true, 1, 1},
                                           LeaveCase{"crate_hidden", Leave::Deactivate, true, 0, 1},
                                           LeaveCase{"crate_destroyed", Leave::Destroy, true, 0, 0},
                                           LeaveCase{"crate_destroyed_and_freed", Leave::DestroyAndFree, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroys another object (or its own) from inside a callback.
class Destroyer : public Component {
    TD_COMPONENT(Destroyer)
public:
    ObjectHandle victim;
    bool hideSelf = false;
    void OnTriggerEnter(Collider*) override {
        if (GameObject* v = victim.Get()) gameObject()->world().Destroy(v);
        if (hideSelf) gameObject()->SetActive(false);
    }
    void OnCollisionEnter(const Collision&) override {
        if (GameObject* v = victim.Get()) gameObject()->world().Destroy(v);
    }
};

TEST_F(ContactTest, CallbackDestroyingAnotherObjectStopsItsPendingCallbacks) {
    GameObject* runner = world.CreateObject("runner");
    AddBody(runner, false, false);
    Recorder* runnerEars = Listen(runner);
    MakeBox("volume", {0, 0.5f, 0}, {1, 1, 1}, false, &runner->transform());
    // Two coins touched in the same step; the first one's callback destroys
    // the second and hides itself.
    GameObject* first = MakeBox("first", {0, 0.5f, 0.3f}, {0.5f, 0.5f, 0.5f}, true);
    GameObject* second = MakeBox("second", {0, 0.5f, -0.3f}, {0.5f, 0.5f, 0.5f}, true);
    std::vector<Heard> secondHeard;  // the second coin is freed at the end of the frame
    Listen(second)->mirror = &secondHeard;
    auto* d = first->AddComponent<Destroyer>();
    d->victim = second;
    d->hideSelf = true;
    ObjectHandle secondHandle = second;

    Frames();
    EXPECT_EQ(runnerEars->Kinds(), (std::vector<std::string>{"trigger-enter:first"}));
    EXPECT_TRUE(secondHeard.empty());
    EXPECT_EQ(secondHandle.Get(), nullptr);
    // Next steps: the hidden coin ends with an exit, the destroyed one
    // silently, after it was freed at the end of the frame.
    Frames(3);
    EXPECT_EQ(runnerEars->Kinds(), (std::vector<std::string>{"trigger-enter:first", "trigger-exit:first"}));
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(ContactTest, ObjectDestroyedByItsOwnCallbackHearsNothingMore) {
    GameObject* crate = MakeBox("crate", {0, 0.45f, 0});
    AddBody(crate, false, false);
    auto* d = crate->AddComponent<Destroyer>();
    d->victim = crate;
    std::vector<Heard> afterHeard;        // the crate is freed at the end of the frame
    Listen(crate)->mirror = &afterHeard;  // after the destroyer in the component order
    GameObject* ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    Recorder* groundEars = Listen(ground);
    MakeBox("wall", {0.95f, 0.45f, 0});  // a second contact in the same step

    Frames();
    // The crate's side of its first pair comes first: once it is destroyed
    // nobody hears about it any more, not even of the wall or the ground.
    EXPECT_TRUE(afterHeard.empty());
    EXPECT_TRUE(groundEars->heard.empty());
    Frames(3);
    EXPECT_TRUE(groundEars->heard.empty());
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

// The runner rolls: its collision child halves in height, and the bar
// above it no longer touches. Either way of shrinking counts at once.
enum class Shrink { ScaleChild, ColliderSize };
class ShrinkTest : public PhysicsTest, public ::testing::WithParamInterface<Shrink> {};

TEST_P(ShrinkTest, ShrinkingTheVolumeEndsTheContact) {
    GameObject* runner = world.CreateObject("runner");
    Rigidbody* rb = AddBody(runner, false, false);
    rb->constraints = RigidbodyConstraints::FreezePosition;
    Recorder* ears = Listen(runner);
    GameObject* volume = MakeBox("volume", {0, 0.5f, 0}, {1, 1, 1}, false, &runner->transform());
    auto* box = volume->GetComponent<BoxCollider>();
    MakeBox("bar", {0, 1.2f, 0}, {3, 0.6f, 1});  // its underside at 0.9, into the runner's top

    Frames();
    ASSERT_EQ(ears->Kinds(), (std::vector<std::string>{"enter:bar"}));
    ExpectVecNear(ears->heard[0].point, {0, 0.95f, 0}, 0.01f);
    ExpectVecNear(ears->heard[0].normal, {0, -1, 0});
    ExpectVecNear(runner->transform().position(), {0, 0, 0}, 1e-6f);  // frozen: not pushed

    if (GetParam() == Shrink::ScaleChild) {
        volume->transform().SetLocalScale({1, 0.5f, 1});
        volume->transform().SetLocalPosition({0, 0.25f, 0});
    } else {
        box->size = {1, 0.5f, 1};
        box->center = {0, -0.25f, 0};
    }
    EXPECT_NEAR(box->bounds().max().y, 0.5f, 1e-5f);  // before any step
    Frames();
    ASSERT_EQ(ears->Kinds(), (std::vector<std::string>{"enter:bar", "exit:bar"}));
    ExpectVecNear(ears->heard[1].point, {0, 0.95f, 0}, 0.01f);  // as last seen

    // Standing up again touches again.
    volume->transform().SetLocalScale({1, 1, 1});
    volume->transform().SetLocalPosition({0, 0.5f, 0});
    box->size = {1, 1, 1};
    box->center = {0, 0, 0};
    Frames();
    EXPECT_EQ(ears->Count("enter"), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShrinkTest, ::testing::Values(Shrink::ScaleChild, Shrink::ColliderSize));

TEST_F(ContactTest, RoundShapesReportContactsOnTheirSurfaces) {
    // A capsule runner standing on a box, a sphere resting against a capsule.
    GameObject* ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    (void)ground;
    GameObject* runner = world.CreateObject("runner");
    runner->transform().SetPosition({2, 0.995f, 0});
    auto* cap = runner->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 2;
    AddBody(runner, false, false);
    Recorder* runnerEars = Listen(runner);

    GameObject* ball = world.CreateObject("ball");
    ball->transform().SetPosition({3.0f, 1, 0});  // 0.5 + 0.5 - 0.02 from the capsule's axis
    ball->transform().Translate({-0.02f, 0, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    Rigidbody* ballBody = AddBody(ball, false, false);
    ballBody->constraints = RigidbodyConstraints::FreezePosition;

    Frames();
    ASSERT_EQ(runnerEars->Count("enter"), 2);
    const Heard* onGround = nullptr;
    const Heard* onBall = nullptr;
    for (auto& h : runnerEars->heard) (h.other == "ground" ? onGround : onBall) = &h;
    ASSERT_TRUE(onGround && onBall);
    ExpectVecNear(onGround->normal, {0, 1, 0});
    // Where they meet once the runner was pushed up and away from the
    // ball (which is frozen, so the runner took the whole push).
    Vec3 at = runner->transform().position();
    EXPECT_NEAR(at.x, 1.98f, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onGround->point.x, at.x, 1e-3f);
    EXPECT_NEAR(onGround->point.y, 0, 1e-3f);
    ExpectVecNear(onBall->normal, {-1, 0, 0});
    EXPECT_NEAR(onBall->point.x, at.x + 0.5f, 1e-3f);
    EXPECT_NEAR(onBall->point.y, 1, 1e-3f);
    ExpectVecNear(ball->transform().position(), {2.98f, 1, 0}, 1e-5f);
}

}  // namespace
}  // namespace td::test
