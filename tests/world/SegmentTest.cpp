// A segment's contents: collected once, put back when the segment is placed
// (at once or a few objects per frame), and the placement roll of every
// obstacle and pick-up.
#include "TerrainFixture.h"

namespace td::test {
namespace {

// Tests build a segment or a few loose objects by hand, call GetStart, Restart or CallStart
// directly, and then read active flags, positions and the reset cursors. Where a segment is used,
// MakeSegment comes first because its containers are the parents of what follows; contents are
// added next, GetStart collects them, and Restart places them. The roll tests need no segment and
// call CallStart on single objects. The status and the other Modules values are static and steer
// the roll, so they have to be in place before anything is placed.
struct SegmentTest : TerrainFixture {
    GameObject* segment = nullptr;
    TerrainInformation* info = nullptr;
    GameObject* displays = nullptr;
    GameObject* insteads = nullptr;

    // A live segment at z = 0 with default and alternative containers.
    void MakeSegment() {
        segment = world().CreateObject("Segment");
        info = segment->AddComponent<TerrainInformation>();
        displays = world().CreateObject("Displays", &segment->transform());
        insteads = world().CreateObject("Insteads", &segment->transform());
        info->containDisplays = displays;
        info->containInsteads = insteads;
        info->coinDisplays = world().CreateObject("CoinDisplays", &segment->transform());
        info->coinInsteads = world().CreateObject("CoinInsteads", &segment->transform());
        engine->Frame(0);
    }
    // The z is local to the parent. The default chance of 100 keeps an object from vanishing by
    // luck, and tests that want the alternative pass 0, so neither outcome depends on the random
    // seed.
    BarrierController* AddBarrier(GameObject* parent, float z, float length = 2, int percent = 100) {
        GameObject* o = world().CreateObject("Barrier", &parent->transform());
        o->transform().SetLocalPosition({0, 0, z});
        auto* b = o->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        b->percentShow = percent;
        return b;
    }
    ItemInformation* AddItem(GameObject* parent, float z, TypeItems type = TypeItems::coin, int percent = 100) {
        GameObject* o = world().CreateObject("Item", &parent->transform());
        o->transform().SetLocalPosition({0, 0, z});
        auto* i = o->AddComponent<ItemInformation>();
        i->typeItem = type;
        i->percentShow = percent;
        return i;
    }
    // Reads the object's own flag, so a hidden parent does not make its child count as hidden. A
    // test can then tell whether the reset switched this very object.
    static bool Shown(Component* c) { return c->gameObject()->activeSelf(); }
};

// The expected order is the children of the container, then the objects inside the coin row, then
// listObjectChilds. The row itself is not collected: c1 and c2 are in the list, but row is not.
TEST_F(SegmentTest, CollectsContentsInItsOrder) {
    MakeSegment();
    auto* d1 = AddBarrier(displays, 1);
    auto* d2 = AddItem(displays, 2);
    auto* i1 = AddItem(insteads, 3);
    GameObject* row = world().CreateObject("Row", &info->coinDisplays.Get()->transform());
    auto* c1 = AddItem(row, 4);
    auto* c2 = AddItem(row, 5);
    GameObject* altRow = world().CreateObject("AltRow", &info->coinInsteads.Get()->transform());
    auto* i2 = AddItem(altRow, 6);
    auto* single = AddBarrier(segment, 7);  // an obstacle named by itself
    GameObject* group = world().CreateObject("Group", &segment->transform());
    auto* g1 = AddItem(group, 8);  // a plain group: its children
    // An entry that carries an obstacle goes in as itself, while a group without such a component
    // is opened, so g1 is listed and group is not.
    info->listObjectChilds = {single->gameObject(), group};
    info->GetStart();

    const std::vector<ObjectHandle> wantDisplays = {d1->gameObject(), d2->gameObject(),     c1->gameObject(),
                                                    c2->gameObject(), single->gameObject(), g1->gameObject()};
    const std::vector<ObjectHandle> wantInsteads = {i1->gameObject(), i2->gameObject()};
    EXPECT_EQ(info->listDisplays, wantDisplays);
    EXPECT_EQ(info->listInsteads, wantInsteads);
    // Origin points run parallel to the object lists, so a reset can pair an object with its place
    // by index. Index 2 is c1, created at z 4, and index 1 of the alternatives is i2 at z 6.
    ASSERT_EQ(info->listOriginPointDisplays.size(), 6u);
    EXPECT_EQ(info->listOriginPointDisplays[2], (Vec3{0, 0, 4}));
    EXPECT_EQ(info->listOriginPointInsteads[1], (Vec3{0, 0, 6}));
}

TEST_F(SegmentTest, AtOnceResetPutsEverythingBackAndRollsTheDefaults) {
    MakeSegment();
    // The objects at 5 to 7 would fall into the stretch kept clear in the menu, so the status has
    // to be play for them to show.
    Modules::statusGame = StatusGame::play;
    auto* shown = AddBarrier(displays, 5);
    auto* never = AddItem(displays, 6, TypeItems::coin, 0);
    auto* alt = AddItem(insteads, 7);
    never->objectOther = alt->gameObject();
    // GetStart has to run before the objects are moved, because it records the positions that
    // Restart puts back. Called after the moves, it would record (3, 3, 3) as the origin.
    info->GetStart();
    shown->gameObject()->SetActive(false);
    shown->transform().SetLocalPosition({3, 3, 3});
    // The alternative is displaced too, which checks that both lists are restored and not just the
    // defaults.
    alt->transform().SetLocalPosition({1, 1, 1});
    info->Restart(false);
    EXPECT_TRUE(Shown(shown));
    EXPECT_EQ(shown->transform().localPosition(), (Vec3{0, 0, 5}));
    EXPECT_FALSE(Shown(never));
    EXPECT_TRUE(Shown(alt)) << "the failed roll shows the alternative";
    EXPECT_EQ(alt->transform().localPosition(), (Vec3{0, 0, 7}));
    // No frame has run since Restart(false), so the whole reset must have been done inside the
    // call.
    EXPECT_FALSE(info->startReset);
}

// A frame has a budget of 18 steps. Handling one object costs one step, and so do the phase change
// and the end. Here 10 + 1 + 40 + 1 makes 52 steps, spread over the frames as 18, 18 and 16.
TEST_F(SegmentTest, GradualResetOf40ObjectsAnd10AlternativesEndsInTheThirdFrame) {
    MakeSegment();
    Modules::statusGame = StatusGame::play;
    std::vector<BarrierController*> objects;
    std::vector<ItemInformation*> alternatives;
    for (int i = 0; i < 40; ++i) objects.push_back(AddBarrier(displays, 40.0f + i));
    for (int i = 0; i < 10; ++i) alternatives.push_back(AddItem(insteads, 40.0f + i));
    info->GetStart();
    // Hidden beforehand, so an obstacle that is visible later proves that the reset reached it.
    // The alternatives start visible, so for them being hidden is the proof.
    for (auto* o : objects) o->gameObject()->SetActive(false);

    info->Restart(true);
    EXPECT_TRUE(info->startReset);
    engine->Frame(0.02);  // 10 alternatives, the phase change, 7 objects
    EXPECT_TRUE(info->startReset);
    // typeReset 1 is the phase of the default objects. runReset counts within the current phase:
    // it is 7 and not 17 because it began again at zero after the alternatives.
    EXPECT_EQ(info->typeReset, 1);
    EXPECT_EQ(info->runReset, 7);
    for (auto* a : alternatives) EXPECT_FALSE(Shown(a));
    // A cursor of 7 means that indexes 0 to 6 are done, so the boundary lies between these two
    // objects.
    EXPECT_TRUE(Shown(objects[6]));
    EXPECT_FALSE(Shown(objects[7]));
    engine->Frame(0.02);  // 18 more objects
    EXPECT_EQ(info->runReset, 25);
    EXPECT_TRUE(info->startReset);
    engine->Frame(0.02);  // the last 15 and the end
    EXPECT_FALSE(info->startReset);
    for (auto* o : objects) EXPECT_TRUE(Shown(o));
}

TEST_F(SegmentTest, GradualResetFrameCounts) {
    // The frame count is alternatives + objects + 2, divided by 18 and rounded up. The cases sit
    // on both sides of a limit: 16 objects make 18 steps and one frame, 17 make 19 steps and two;
    // 34 with 18 make 54 steps and three frames, 35 with 18 make 55 and four.
    const struct {
        int alternatives, objects, frames;
    } cases[] = {{0, 0, 1}, {0, 16, 1}, {0, 17, 2}, {10, 40, 3}, {16, 0, 1}, {17, 0, 2}, {34, 18, 3}, {35, 18, 4}};
    for (const auto& c : cases) {
        NewEngine();
        MakeSegment();
        Modules::statusGame = StatusGame::play;
        for (int i = 0; i < c.objects; ++i) AddBarrier(displays, 50);
        for (int i = 0; i < c.alternatives; ++i) AddItem(insteads, 50);
        info->GetStart();
        info->Restart(true);
        int frames = 0;
        // The guard of 20 turns a reset that never ends into a failed comparison instead of a
        // hang.
        while (info->startReset && frames < 20) {
            engine->Frame(0.02);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.alternatives << " alternatives, " << c.objects << " objects";
    }
}

TEST_F(SegmentTest, HiddenSegmentWaitsAndPlacingAgainStartsOver) {
    MakeSegment();
    Modules::statusGame = StatusGame::play;
    // 30 obstacles need 32 steps, so one frame gets through the phase change and 17 obstacles and
    // leaves the reset under way.
    for (int i = 0; i < 30; ++i) AddBarrier(displays, 50);
    info->GetStart();
    info->Restart(true);
    engine->Frame(0.02);
    const int cursor = info->runReset;
    segment->SetActive(false);
    Frames(5);
    // Hiding the segment suspends the reset and does not cancel it: the cursor and the pending
    // flag both stay as they were.
    EXPECT_EQ(info->runReset, cursor);
    EXPECT_TRUE(info->startReset);
    segment->SetActive(true);
    // Restart zeroes the phase and the cursor instead of carrying on at 17, so obstacles already
    // placed are handled again from the beginning.
    info->Restart(true);
    EXPECT_EQ(info->runReset, 0);
    EXPECT_EQ(info->typeReset, 0);
    // An at-once reset ends a gradual one that is under way.
    engine->Frame(0.02);
    info->Restart(false);
    EXPECT_FALSE(info->startReset);
}

TEST_F(SegmentTest, SideDecorationFollowsTheEffectLevelWhenPlaced) {
    MakeSegment();
    GameObject* side = world().CreateObject("TwoSide", &segment->transform());
    info->objectTwoSide = side;
    info->GetStart();
    // Of these levels, 2 alone hides the decoration. The final 1 checks that it comes back, and
    // leaves it visible for the last check.
    for (int level : {0, 1, 2, 1}) {
        Modules::reducedEffect = level;
        info->Restart(true);
        EXPECT_EQ(side->activeSelf(), level != 2) << level;
    }
    Modules::reducedEffect = 2;
    // This frame still works on the reset pending from the last pass, so it also shows that the
    // gradual steps leave the decoration alone.
    engine->Frame(0.02);
    EXPECT_TRUE(side->activeSelf()) << "a segment already on the track keeps its decoration until placed again";
}

// ---------------------------------------------------------------- the roll

struct RollCase {
    const char* name;
    StatusGame status;
    bool barrier;      // else a pick-up
    // World z, since the object is created without a parent. The clear stretch is measured along
    // it.
    float z;           // of the object
    // The flight rule compares the full length, while the clear stretch uses half of it: the near
    // end is z - length / 2.
    float length = 2;  // obstacle length
    // Copied to heightItem for pick-ups only; the obstacle branch does not read it.
    bool high = false;
    bool rocket = false;
    bool cable = false;
    bool useBonus = false;
    bool tutorial = false;
    TypeItems type = TypeItems::coin;
    const char* missions = "";
    const char* challenge = "";
    bool shown = true;
};

TEST_F(SegmentTest, PlacementRollRules) {
    using S = StatusGame;
    // Near the runner an obstacle is judged by its near end: in the menu 31 - 2 / 2 = 30 is still
    // hidden, while 31.01 gives 30.01 and shows. A pick-up is judged by its centre, so 30 hides
    // and 30.5 shows. During flight an obstacle has to be longer than 3, and with the jet pack a
    // pick-up has to be high. Over, stop, pause and the tutorial hide objects even at z 100.
    const RollCase cases[] = {
        {"play near", S::play, true, 1},
        {"menu near end exactly at the range", S::menu, true, 31, 2, false, false, false, false, false, TypeItems::coin,
         "", "", false},
        {"menu near end just beyond", S::menu, true, 31.01f},
        {"start pick-up centre at the range", S::start, false, 30, 2, false, false, false, false, false,
         TypeItems::coin, "", "", false},
        {"start pick-up beyond", S::start, false, 30.5f},
        {"fly scene near", S::flyScene, false, 10, 2, false, false, false, false, false, TypeItems::coin, "", "",
         false},
        {"bonus effect without the road", S::bonusEffect, true, 10, 2, false, false, false, false, false,
         TypeItems::coin, "", "", false},
        {"bonus effect on the road", S::bonusEffect, true, 10, 2, false, false, false, true},
        {"over", S::over, true, 100, 2, false, false, false, false, false, TypeItems::coin, "", "", false},
        {"stop", S::stop, false, 100, 2, false, false, false, false, false, TypeItems::coin, "", "", false},
        {"pause", S::pause, false, 100, 2, false, false, false, false, false, TypeItems::coin, "", "", false},
        {"tutorial", S::play, true, 100, 2, false, false, false, false, true, TypeItems::coin, "", "", false},
        {"jet pack, length 3", S::play, true, 50, 3, false, true, false, false, false, TypeItems::coin, "", "", false},
        {"jet pack, length 3.01", S::play, true, 50, 3.01f, false, true},
        {"cable, length 3", S::play, true, 50, 3, false, false, true, false, false, TypeItems::coin, "", "", false},
        {"jet pack, low pick-up", S::play, false, 50, 2, false, true, false, false, false, TypeItems::coin, "", "",
         false},
        {"jet pack, high pick-up", S::play, false, 50, 2, true, true},
        {"no flight, high pick-up", S::play, false, 50, 2, true},
        {"token without mission", S::play, false, 50, 2, false, false, false, false, false, TypeItems::missions, "", "",
         false},
        {"token with mission", S::play, false, 50, 2, false, false, false, false, false, TypeItems::missions, "m1"},
        {"letter without challenge", S::play, false, 50, 2, false, false, false, false, false, TypeItems::challenge,
         "m1", "", false},
        {"letter with challenge", S::play, false, 50, 2, false, false, false, false, false, TypeItems::challenge, "",
         "c1"},
        {"key ignores missions", S::play, false, 50, 2, false, false, false, false, false, TypeItems::key},
    };
    for (const RollCase& c : cases) {
        NewEngine();
        Modules::statusGame = c.status;
        // Each condition is written for each case, so a flag such as useRocket cannot carry over
        // from one row to the next.
        Modules::useRocket = c.rocket;
        Modules::useCable = c.cable;
        Modules::useBonus = c.useBonus;
        Modules::gameGuide = c.tutorial ? "YES" : "NO";
        Modules::dataMissionsUse = c.missions;
        Modules::dataChallengeUse = c.challenge;
        // A kept letter shows the next letter of the word, which needs a model.
        Modules::listTextRequire = {"A"};
        Modules::listChallenge = {{"A", world().CreateObject("LetterA")}};
        GameObject* o = world().CreateObject("Object");
        o->transform().SetPosition({0, 0, c.z});
        if (c.barrier) {
            auto* b = o->AddComponent<BarrierController>();
            b->lengthBarrier = c.length;
            // CallStart makes the roll at once, with no frame in between, so the length must be
            // set first, as type and height are for a pick-up. The chance stays at the component's
            // default, which has to let the shown cases through.
            b->CallStart();
        } else {
            auto* i = o->AddComponent<ItemInformation>();
            i->typeItem = c.type;
            i->heightItem = c.high;
            i->CallStart();
        }
        EXPECT_EQ(o->activeSelf(), c.shown) << c.name;
    }
}

TEST_F(SegmentTest, ChanceDecidesBetweenTheObjectAndItsAlternative) {
    Modules::statusGame = StatusGame::play;
    GameObject* root = world().CreateObject("Root");
    // 0 and 100 are the edges where a comparison off by one would matter. A slip of one in a
    // hundred would usually pass a single roll, but over 200 rounds it turns up with a probability
    // of about 87%.
    for (int percent : {0, 100}) {
        int shownSelf = 0, shownOther = 0;
        for (int round = 0; round < 200; ++round) {
            auto* self = AddBarrier(root, 50, 2, percent);
            auto* other = AddItem(root, 50);
            // Starts hidden, so it can only become visible because the failed roll switched it on.
            other->gameObject()->SetActive(false);
            self->objectOther = other->gameObject();
            self->CallStart();
            shownSelf += Shown(self);
            shownOther += Shown(other);
        }
        EXPECT_EQ(shownSelf, percent == 100 ? 200 : 0) << percent;
        EXPECT_EQ(shownOther, percent == 100 ? 0 : 200) << percent;
    }
    // A failed roll with no alternative just hides.
    auto* lone = AddItem(root, 50, TypeItems::coin, 0);
    lone->CallStart();
    EXPECT_FALSE(Shown(lone));
}

TEST_F(SegmentTest, AlternativesChainAndFollowTheirOwnRules) {
    Modules::statusGame = StatusGame::play;
    GameObject* root = world().CreateObject("Root");
    // The chance of 0 on a and b forces the decision down the chain to c. Each link makes its own
    // roll when its turn comes, so being named as an alternative does not guarantee being shown.
    auto* a = AddBarrier(root, 50, 2, 0);
    auto* b = AddItem(root, 50, TypeItems::coin, 0);
    auto* c = AddBarrier(root, 50, 2, 100);
    a->objectOther = b->gameObject();
    b->objectOther = c->gameObject();
    b->gameObject()->SetActive(false);
    c->gameObject()->SetActive(false);
    a->CallStart();
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(Shown(c));

    // A plain group as the alternative: the group and each pick-up in it.
    GameObject* group = world().CreateObject("Group", &root->transform());
    auto* g1 = AddItem(group, 50);
    auto* g2 = AddItem(group, 50, TypeItems::missions);  // no mission: stays off
    // g1 and the group begin hidden while g2 begins visible, so both results have to come from
    // rolls made inside the group.
    g1->gameObject()->SetActive(false);
    group->SetActive(false);
    auto* d = AddItem(root, 50, TypeItems::coin, 0);
    d->objectOther = group;
    d->CallStart();
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(Shown(g1));
    EXPECT_FALSE(Shown(g2));

    // An alternative inside the clear stretch is hidden as well.
    Modules::statusGame = StatusGame::menu;
    // The near end of far is 59, outside the stretch that ends at 30, so it is the failed roll
    // that hands over to near. That one sits at 5 and is hidden by the menu rule despite its
    // chance of 100.
    auto* far = AddBarrier(root, 60, 2, 0);
    auto* near = AddItem(root, 5);
    far->objectOther = near->gameObject();
    far->CallStart();
    EXPECT_FALSE(Shown(far));
    EXPECT_FALSE(Shown(near));
}

TEST_F(SegmentTest, LoopOfAlternativesEndsWithAWarning) {
    Modules::statusGame = StatusGame::play;
    GameObject* root = world().CreateObject("Root");
    auto* a = AddBarrier(root, 50, 2, 0);
    auto* b = AddBarrier(root, 50, 2, 0);
    // With a chance of 0 on both sides each failed roll hands over to the other, and nothing in
    // the data ends that. The test therefore also checks that CallStart returns at all.
    a->objectOther = b->gameObject();
    b->objectOther = a->gameObject();
    a->CallStart();
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_FALSE(warnings.empty());
}

TEST_F(SegmentTest, TrackResetClearsTheStretchInFrontOfTheMenu) {
    // The first segment is reset at once, in the menu: near objects stay off.
    GameObject* t = AddTemplate({"A", 80});
    auto* tinfo = t->GetComponent<TerrainInformation>();
    GameObject* contain = world().CreateObject("Displays", &t->transform());
    tinfo->containDisplays = contain;
    const float localZ[] = {-30, 0, 20, 35};
    // The obstacles go into the template before BuildPool, because the track lays its segments
    // from the pool.
    for (float z : localZ) AddBarrier(contain, z, 2);
    BuildPool({{"A", "B", "C", "D", "E"}});
    MakeTrack({0});
    track->ResetTerrain();
    auto* first = TerrainController::Info(track->listShowTerrain[0]);
    // With the segment at 0 the near ends are -31, -1, 19 and 34, and only 34 is beyond 30.
    // Objects behind the runner count as inside the stretch too.
    ASSERT_EQ(first->listDisplays.size(), 4u);
    EXPECT_FALSE(first->listDisplays[0].Get()->activeSelf());
    EXPECT_FALSE(first->listDisplays[1].Get()->activeSelf());
    EXPECT_FALSE(first->listDisplays[2].Get()->activeSelf());
    EXPECT_TRUE(first->listDisplays[3].Get()->activeSelf());
    EXPECT_FALSE(first->startReset);
    // The others reset over the next frames.
    EXPECT_TRUE(TerrainController::Info(track->listShowTerrain[1])->startReset);
}

}  // namespace
}  // namespace td::test
