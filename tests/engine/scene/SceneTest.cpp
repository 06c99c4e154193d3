/*
 * Checks how scene objects live, nest, copy and die by driving a real engine and comparing what
 * comes back with expected handles, positions and callback order. A probe component writes its
 * lifecycle callbacks into a string log, which the fixture publishes through a file-level pointer
 * for the length of one test. Several checks depend on where a frame is run: some effects must
 * show at once, others only after the next frame step. The last part compares component casts with
 * dynamic_cast over many generated types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"

namespace td {
namespace {

// Points at the running test's log, and is null outside SetUp and TearDown, so a probe needs no
// link to the fixture.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
    TD_COMPONENT(Probe)
public:
    std::string label = "p";
    ObjectHandle target;  // remapped when cloned
    // Handing over the handle itself lets cloning find it and point it at the copied object; a
    // reference left out here would not take part in that.
    void VisitReferences(ReferenceVisitor& v) override { v(target); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void OnDisable() override { Say("OnDisable"); }
    void Start() override { Say("Start"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void Say(const char* what) {
        // The null check matters when callbacks come after TearDown, for instance while the engine
        // member is being destroyed. Entries read like "a:Start", so several probes can share one
        // log.
        if (gLog) gLog->push_back(label + ":" + what);
    }
};

struct SceneTest : ::testing::Test {
    // Must stay declared before world, whose initializer calls into it; members are built in
    // declaration order.
    Engine engine;
    World& world = engine.world();
    std::vector<std::string> log;
    void SetUp() override { gLog = &log; }
    // Runs before the fixture's members are destroyed. As log dies before engine, a pointer left
    // set would let late callbacks write into a dead vector.
    void TearDown() override { gLog = nullptr; }
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

TEST_F(SceneTest, DestroyedHandleReadsAbsentAtOnceAndObjectIsFreedAtFrameEnd) {
    GameObject* a = world.CreateObject("a");
    GameObject* child = world.CreateObject("child", &a->transform());
    auto* p = a->AddComponent<Probe>();
    p->label = "a";
    ObjectHandle ha = a, hc = child;
    // Lets the pending Start run first, so that after the clear the log can hold nothing but the
    // callbacks of the destruction.
    engine.Frame(0.016);
    log.clear();

    world.Destroy(a);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);          // children go with their parent
    EXPECT_TRUE(log.empty());  // callbacks wait for the end of the frame
    EXPECT_EQ(world.ObjectCount(), 0u);
    engine.Frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneTest, DelayedDestroyCountsGameTime) {
    GameObject* a = world.CreateObject("a");
    ObjectHandle h = a;
    world.Destroy(a, 0.1f);
    // Five frames make 0.08 s of game time, short of the 0.1 s delay. Twenty paused frames add
    // nothing, and the last two bring the total to 0.112 s, just past it.
    for (int i = 0; i < 5; ++i) engine.Frame(0.016);
    EXPECT_TRUE(h);
    Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) engine.Frame(0.016);
    EXPECT_TRUE(h);  // paused: the delay does not run down
    // Also puts back the normal scale, which is set through Time and not through this fixture's
    // engine.
    Time::SetTimeScale(1);
    for (int i = 0; i < 2; ++i) engine.Frame(0.016);
    EXPECT_FALSE(h);
}

TEST_F(SceneTest, HandlesNeverResolveToALaterObjectInTheSameSlot) {
    GameObject* a = world.CreateObject("a");
    ObjectHandle old = a;
    world.Destroy(a);
    // The frame completes the destruction, which frees the slot for the next object.
    engine.Frame(0.016);
    GameObject* b = world.CreateObject("b");
    // Guards the check below: if b had landed in another slot, an empty old handle would prove
    // nothing about reuse.
    EXPECT_EQ(b->handle().slot, old.slot);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(SceneTest, ActivityCallbacksFollowTheHierarchy) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", &parent->transform());
    parent->SetActive(false);
    auto* p = child->AddComponent<Probe>();
    p->label = "c";
    EXPECT_TRUE(log.empty());  // not awake while the parent is inactive
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // No frame runs between SetActive and this check, so Awake and OnEnable come from inside the
    // call, while Start waits for the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    engine.Frame(0.016);
    EXPECT_EQ(log.back(), "c:Start");
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c:OnDisable");
    parent->SetActive(true);
    engine.Frame(0.016);
    // Awake and Start happen once only.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Start"), 1);
    // A second Start would have come after this OnEnable and be the last entry instead.
    EXPECT_EQ(log.back(), "c:OnEnable");
}

// A pooled object put away and taken out again: the handles of its last use
// read empty (as for a destroyed one) while the object and its children
// live on, and its components start anew when it is back in play.
TEST_F(SceneTest, PooledObjectIsNewToOldHandlesAndStartsAgain) {
    GameObject* a = world.CreateObject("a");
    GameObject* child = world.CreateObject("child", &a->transform());
    auto* p = a->AddComponent<Probe>();
    p->label = "a";
    engine.Frame(0.016);
    ObjectHandle ha = a, hc = child;
    const size_t count = world.ObjectCount();

    a->SetActive(false);
    // Cuts off the handles taken so far, the child's included, without touching the objects;
    // handles made afterwards from the same pointers resolve again.
    world.Reissue(*a);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);
    EXPECT_EQ(world.ObjectCount(), count) << "put away, not destroyed";
    ObjectHandle again = a;
    EXPECT_EQ(again.Get(), a);
    EXPECT_EQ(ObjectHandle(child).Get(), child);

    log.clear();
    // Asked while the object is inactive, so the request has to stay pending through the next
    // frame and be met only after activation.
    p->StartAgain();
    engine.Frame(0.016);
    EXPECT_TRUE(log.empty()) << "no Start while put away";
    a->SetActive(true);
    engine.Frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnEnable", "a:Start"}));
    engine.Frame(0.016);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Start"), 1) << "once per use";
    // Asked while in play: Start at the next flush, once.
    p->StartAgain();
    engine.Frame(0.016);
    engine.Frame(0.016);
    // Two since the clear: one from the reactivation and one from the request made in play, with
    // the extra frame showing that it isn't repeated.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Start"), 2);
}

TEST_F(SceneTest, CloneIsDeepRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = world.CreateObject("outside");
    GameObject* tpl = world.CreateObject("hero");
    // Marked before any component is added, since adding one to an active ordinary object would
    // wake it and fill the log.
    tpl->MarkPrefab(true);
    GameObject* body = world.CreateObject("body", &tpl->transform());
    body->transform().SetLocalPosition({0, 1, 0});
    body->SetTag("Player");
    body->SetLayer(world.NameToLayer("ZPL-Hero"));
    auto* p = tpl->AddComponent<Probe>();
    p->label = "tpl";
    // One reference points inside the template and the other, set below, outside it. The copy must
    // redirect the first to its own body and leave the second alone.
    p->target = body;
    auto* q = body->AddComponent<Probe>();
    q->label = "body";
    q->target = outside;
    EXPECT_TRUE(log.empty());  // templates are never awake

    GameObject* clone = world.Instantiate(tpl, {5, 0, 0}, Quat::Identity());
    // Asserts rather than expects, because the lines below dereference the pointer.
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsPrefab());
    Transform* cb = clone->transform().Find("body");
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(cb->gameObject(), body);
    EXPECT_EQ(cb->gameObject()->tag(), "Player");
    EXPECT_EQ(world.LayerName(cb->gameObject()->layer()), "ZPL-Hero");
    // Root at (5, 0, 0) plus the body's local (0, 1, 0), with no rotation, gives (5, 1, 0).
    ExpectNear(cb->position(), {5, 1, 0});
    EXPECT_EQ(clone->GetComponent<Probe>()->target.Get(), cb->gameObject());
    EXPECT_EQ(cb->gameObject()->GetComponent<Probe>()->target.Get(), outside);
    // The whole copy exists before anything in it wakes.
    EXPECT_EQ(log, (std::vector<std::string>{"tpl:Awake", "tpl:OnEnable", "body:Awake", "body:OnEnable"}));
}

TEST_F(SceneTest, ParentKeepingWorldOrLocalPlacement) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});

    GameObject* a = world.CreateObject("a");
    a->transform().SetPosition({0, 0, 5});
    // True keeps the world position, so the local one must absorb the parent's offset, turn and
    // scale; false, used for b, keeps the local numbers and lets the world position change.
    a->transform().SetParent(&parent->transform(), true);
    ExpectNear(a->transform().position(), {0, 0, 5});

    GameObject* b = world.CreateObject("b");
    b->transform().SetLocalPosition({0, 0, 1});
    b->transform().SetParent(&parent->transform(), false);
    ExpectNear(b->transform().localPosition(), {0, 0, 1});
    // Yaw of 90 turns +z into +x (left-handed, y up), scale 2.
    ExpectNear(b->transform().position(), {12, 0, 0});
    EXPECT_EQ(parent->transform().GetChild(0), &a->transform());
    EXPECT_EQ(parent->transform().GetChild(1), &b->transform());
}

TEST_F(SceneTest, EulerAnglesRoundTrip) {
    Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {45, 270, 0}, {350, 5, 12}};
    for (Vec3 e : cases) {
        // Compares rotations and not angles, as different angle triples can describe the same
        // rotation.
        Vec3 back = Quat::Euler(e).EulerAngles();
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        // The absolute value is needed because q and -q are the same rotation, so a dot product of
        // -1 is also a match.
        float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        EXPECT_NEAR(dot, 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(SceneTest, FindChildByNameAndPathSkipsDestroyed) {
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("TextGuide", &root->transform());
    GameObject* b = world.CreateObject("Icon", &a->transform());
    EXPECT_EQ(root->transform().Find("TextGuide"), &a->transform());
    EXPECT_EQ(root->transform().Find("TextGuide/Icon"), &b->transform());
    // Find takes a path from the direct children and doesn't search deeper; FindDeep does.
    EXPECT_EQ(root->transform().Find("Icon"), nullptr);
    EXPECT_EQ(root->transform().FindDeep("Icon"), &b->transform());
    world.Destroy(a);
    // No frame has run since Destroy, so the lookup must skip an object that is still waiting to
    // be freed.
    EXPECT_EQ(root->transform().Find("TextGuide"), nullptr);
}

TEST_F(SceneTest, LayerMasksByName) {
    int terrain = world.NameToLayer("ZPL-Terrain");
    int barrier = world.NameToLayer("ZPL-Barrier");
    EXPECT_NE(terrain, barrier);
    EXPECT_EQ(world.NameToLayer("ZPL-Terrain"), terrain);
    LayerMask m = world.GetMask({"ZPL-Terrain"});
    EXPECT_TRUE(m.Contains(terrain));
    EXPECT_FALSE(m.Contains(barrier));
}

TEST_F(SceneTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    engine.RegisterScene("Next", [](Engine& e) { e.world().CreateObject("fresh"); });
    GameObject* kept = world.CreateObject("kept");
    GameObject* gone = world.CreateObject("gone");
    world.KeepAcrossScenes(kept);
    ObjectHandle hk = kept, hg = gone;
    engine.LoadScene("Next");
    // The load is checked only after a frame has run, by which time the old objects are gone and
    // the registered function has filled the new scene.
    engine.Frame(0.016);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hg);
    EXPECT_NE(world.Find("fresh"), nullptr);
    EXPECT_EQ(engine.activeScene(), "Next");
}

// Component lookups remember each cast by the pair of types: the answer
// must stay the language's own for bases, interfaces beside the base (a
// pointer that moves), unrelated types, and many pairs at once, however
// they fall in the table.
struct Touchable {
    virtual ~Touchable() = default;
    int touches = 0;
};
// Second base in Many but third in Leaf, so the pointer shift to reach it can depend on the
// concrete type and a remembered cast can't be shared between them.
struct Named {
    virtual ~Named() = default;
    const char* label = "named";
};
class Plain : public Component {
    TD_COMPONENT(Plain)
};
class Middle : public Component {
    TD_COMPONENT(Middle)
public:
    int middle = 7;
};
class Leaf : public Middle, public Touchable, public Named {
    TD_COMPONENT(Leaf)
};
// Each N is a separate type, a cheap way to get many distinct type pairs.
template <int N>
class Many : public Middle, public Named {
    TD_COMPONENT(Many)
};

// Takes dynamic_cast as the truth, null for unrelated types included, and checks both the mutable
// and the const form.
template <class T>
void ExpectCastsLikeTheLanguage(Component* c) {
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << c->TypeName();
    EXPECT_EQ(ComponentCast<T>(static_cast<const Component*>(c)), dynamic_cast<const T*>(c)) << c->TypeName();
}

template <int... N>
void AddMany(GameObject* o, std::integer_sequence<int, N...>) {
    (o->AddComponent<Many<N>>(), ...);
}

TEST_F(SceneTest, ComponentLookupsAnswerAsTheLanguageCastDoes) {
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Plain>();
    o->AddComponent<Middle>();
    o->AddComponent<Leaf>();
    AddMany(o, std::make_integer_sequence<int, 40>{});
    // 43 components of different types against 7 targets make 301 pairs, asked three times over.
    for (int round = 0; round < 3; ++round) {  // the first asks, the later ones remember
        for (const auto& c : o->components()) {
            ExpectCastsLikeTheLanguage<Plain>(c.get());
            ExpectCastsLikeTheLanguage<Middle>(c.get());
            ExpectCastsLikeTheLanguage<Leaf>(c.get());
            ExpectCastsLikeTheLanguage<Touchable>(c.get());
            ExpectCastsLikeTheLanguage<Named>(c.get());
            ExpectCastsLikeTheLanguage<Many<17>>(c.get());
            ExpectCastsLikeTheLanguage<Probe>(c.get());
        }
    }
    Leaf* leaf = o->GetComponent<Leaf>();
    ASSERT_NE(leaf, nullptr);
    // The static_cast moves the pointer to the Touchable part of the leaf, so returning the
    // component's own address would fail here.
    EXPECT_EQ(o->GetComponent<Touchable>(), static_cast<Touchable*>(leaf));
    EXPECT_STREQ(o->GetComponent<Named>()->label, "named");
    // Middle itself, Leaf and the 40 Many types make 42; Named lacks Middle, hence 41.
    EXPECT_EQ(o->GetComponents<Middle>().size(), 42u);
    EXPECT_EQ(o->GetComponents<Named>().size(), 41u);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
}

}  // namespace
}  // namespace td
