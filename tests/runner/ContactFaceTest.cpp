// How a contact is read: by the face of the runner it touched and by the
// obstacle's description. Whole contacts through the physics engine on the
// little track, then the thresholds at exact contact points.
#include "CollisionFixture.h"
#include "engine/physics/Collision.h"

namespace td::test {
namespace {

using worldbuild::ObstacleDescription;

// Centred on a lane, the 3-wide block reaches 1.5 to each side. The last face case depends on that
// edge.
constexpr Vec3 kBlock{3, 4, 2};  // a lane wide, taller than the runner

// Just the barrier type and the fall kind are set here. The wall flags keep the defaults of
// ObstacleDescription, so a case that needs a wall sets isWallLeft or isWallRight afterwards.
ObstacleDescription Desc(TypeBarrier type, TypeFalling falling = TypeFalling::back) {
    ObstacleDescription d;
    d.typeBarrier = type;
    d.typeFalling = falling;
    return d;
}

// A block coming down the runner's lane at the start speed.
void Oncoming(CollisionTest& t, const ObstacleDescription& d) {
    // This arranges the approach and runs no frames. The caller has to wait for the hit with
    // UntilContact before it checks anything.
    t.Obstacle("Block", 0, 3, kBlock, d);
    t.slide->speed = 25;
}

// A lane change slow enough that the runner stands still across while the
// test waits for the moment it wants.
void SlowLaneChangeRight(CollisionTest& t, float untilX) {
    // The speed is lowered before the move begins. RunUntil then stops on the first frame with x
    // at or past untilX, which leaves the runner between two lanes with the change still in
    // progress.
    t.hero->speedMoveLeftRight = 1;
    t.hero->MoveRight(false);
    t.RunUntil([&] { return t.pos().x >= untilX; }, 3);
}

// One row holds a way to bring about a contact and the four values it must leave behind. In the
// rows below, a crash or a landing leaves distanceEnemy at 2, while a side hit or a stumble that
// the runner survives takes it to 1.
struct FaceCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture. They reach the fixture
    // through their argument.
    void (*arrange)(CollisionTest&);
    TypeCollider expected;
    StatusGame status;
    StatusHero statusHero;
    int distanceEnemy;  // the chaser's counter after the contact (2 before)
};

class ContactFaces : public CollisionTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(ContactFaces, ClassAndResponse) {
    const FaceCase& c = GetParam();
    // The counter is set before arrange runs, because an arrangement may already run frames of its
    // own, as SlowLaneChangeRight does.
    Modules::distanceEnemy = 2;
    c.arrange(*this);
    // Without a contact the test has to end here. Rows that expect play and run could otherwise
    // pass some of their checks on values that nothing has touched.
    ASSERT_TRUE(UntilContact()) << "no contact";
    // With the track stopped, the two extra frames let the response settle without carrying the
    // obstacle further along, so the checks describe this contact and not a later one.
    slide->speed = 0;
    Frames(2);
    EXPECT_EQ(hero->typeCollider, c.expected);
    EXPECT_EQ(Modules::statusGame, c.status);
    EXPECT_EQ(hero->statusHero, c.statusHero);
    EXPECT_EQ(Modules::distanceEnemy, c.distanceEnemy);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactFaces,
    ::testing::Values(
        FaceCase{"landing_high_on_a_box",
                 [](CollisionTest& t) {
                     // The box top is at 1.5, so the runner starts 1.5 above it and reaches it
                     // from above, with checkFalling set as it would be in a real fall.
                     t.heroObject->transform().SetPosition({0, 3, 0});
                     t.Obstacle("Box", 0, -5, {3, 1.5f, 10});
                     t.hero->checkFalling = true;  // as after a jump's peak
                     t.hero->SetRigibodyNormal();
                 },
                 TypeCollider::bottom, StatusGame::play, StatusHero::run, 2},
        FaceCase{"frontal_crash_low_on_a_box", [](CollisionTest& t) { Oncoming(t, {}); }, TypeCollider::front,
                 StatusGame::over, StatusHero::fallA, 2},
        FaceCase{"fall_kind_comes_from_the_obstacle",
                 [](CollisionTest& t) { Oncoming(t, Desc(TypeBarrier::normal, TypeFalling::backScene)); },
                 TypeCollider::front, StatusGame::over, StatusHero::fallB, 2},
        FaceCase{"side_wall_hit_head_on_is_a_side_hit",
                 [](CollisionTest& t) {
                     // The block stands straight ahead, yet the wall flag decides the face: the
                     // contact is read as left, the run goes on and the counter drops from 2 to 1.
                     ObstacleDescription d;
                     d.isWallLeft = true;
                     Oncoming(t, d);
                 },
                 TypeCollider::left, StatusGame::play, StatusHero::run, 1},
        FaceCase{"right_wall_even_when_always_falling",
                 [](CollisionTest& t) {
                     // On its own, alwaysFall turns even a side contact into a crash, as a later
                     // row shows. Setting both checks that the wall flag takes precedence.
                     ObstacleDescription d = Desc(TypeBarrier::alwaysFall);
                     d.isWallRight = true;
                     Oncoming(t, d);
                 },
                 TypeCollider::right, StatusGame::play, StatusHero::run, 1},
        FaceCase{"ramp_in_the_lane_is_walked_onto", [](CollisionTest& t) { Oncoming(t, Desc(TypeBarrier::neverFall)); },
                 TypeCollider::bottom, StatusGame::play, StatusHero::run, 2},
        FaceCase{"slowing_obstacle_only_stumbles", [](CollisionTest& t) { Oncoming(t, Desc(TypeBarrier::slowSpeed)); },
                 TypeCollider::slower, StatusGame::play, StatusHero::run, 1},
        FaceCase{"side_of_an_obstacle_in_the_lane_entered_bounces",
                 [](CollisionTest& t) {
                     // The obstacle is 200 long, so it lies beside the runner for the whole lane
                     // change. The contact comes from the runner's own sideways move, not from an
                     // oncoming block.
                     t.Obstacle("Train", 1, -50, {3, 4, 200});
                     t.hero->MoveRight(false);
                 },
                 TypeCollider::right, StatusGame::play, StatusHero::run, 1},
        FaceCase{"side_of_an_always_falling_obstacle_crashes",
                 [](CollisionTest& t) {
                     // Same geometry as the row before, with only the description changed. The
                     // side contact is now read as front and ends the game, and the counter stays
                     // at 2.
                     t.Obstacle("Train", 1, -50, {3, 4, 200}, Desc(TypeBarrier::alwaysFall, TypeFalling::front));
                     t.hero->MoveRight(false);
                 },
                 TypeCollider::front, StatusGame::over, StatusHero::fallA, 2},
        FaceCase{"obstacle_in_the_lane_being_left_clips_the_side_head_on",
                 [](CollisionTest& t) {
                     // The block is added after the runner has got this far, so it can't be hit
                     // earlier. At x 1.9 a runner 1.2 wide has its left edge at 1.3, and the block
                     // in lane 0 ends at 1.5, so they overlap by 0.2. That touch is well to the
                     // left of the runner's middle but still counts as front, since it belongs to
                     // the lane being left.
                     SlowLaneChangeRight(t, 1.9f);  // its left edge still over lane 0's block
                     t.Obstacle("Block", 0, 1, kBlock);
                     t.slide->speed = 25;
                 },
                 TypeCollider::front, StatusGame::over, StatusHero::fallA, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, LandingRecordsTheGroundAndEndsTheFall) {
    heroObject->transform().SetPosition({0, 3, 0});
    GameObject* box = Obstacle("Box", 0, -5, {3, 1.5f, 10});
    hero->checkFalling = true;
    hero->SetRigibodyNormal();
    ASSERT_TRUE(UntilContact());
    // The id kept is that of whatever ColliderOf finds for the box, which need not be the box
    // object itself. The cast matches the signed type of the field.
    EXPECT_EQ(hero->checkEnterExitCol, static_cast<int64_t>(ColliderOf(box)->id()));
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_NEAR(pos().y, 1.5f, 0.05f);
}

// The table checks the status after a crash; this checks what is shown. The fall kind in the
// description selects both the clip and the animation state.
TEST_F(CollisionTest, FrontalCrashPlaysTheFallOfTheObstacle) {
    Oncoming(*this, Desc(TypeBarrier::normal, TypeFalling::front));
    ASSERT_TRUE(UntilContact());
    EXPECT_TRUE(Playing(hero->aniDieFront));
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
}

TEST_F(CollisionTest, SolidThingWithoutADescriptionNeverKills) {
    // Built by hand, because here the object must have no description. Its parent is the track
    // segment, so it travels towards the runner with the track.
    GameObject* post = world.CreateObject("Post", &segment->transform());
    post->transform().SetPosition({0, 2, 4});
    post->transform().SetLocalScale({3, 4, 2});
    post->AddComponent<BoxCollider>();
    slide->speed = 25;
    ASSERT_TRUE(UntilContact());
    // The face is still worked out as front, but ending the game takes a description, so play
    // continues.
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// ---------------------------------------------------------------- exact points

// A contact reported at point p on a box whose centre is at y and whose
// y scale is its height, with the runner standing at height 3.
struct PointCase {
    const char* name;
    // The side rows use height 4, well above the low band at the runner's feet, so the landing
    // rule can't claim them. The middle band reaches 0.05 x 1.2 = 0.06 to each side: x 0.07 is a
    // side, x 0.05 is ahead.
    Vec3 point;              // world contact point
    float boxX, boxY, boxH;  // the touched object's centre and y scale
    TypeBarrier type;        // with a description; normal
    // When false, no BarrierInformation is added and the row's type has no effect.
    bool describe;
    bool rolling;
    TypeCollider expected;
};

class ContactPoints : public CollisionTest, public ::testing::WithParamInterface<PointCase> {};

// OnCollisionEnter is called directly with a contact built by hand. The physics engine can't place
// a point to within a hundredth of a threshold on request, and these rows need that.
TEST_P(ContactPoints, FaceFromTheLastContactPoint) {
    const PointCase& c = GetParam();
    // The collision child of the content runner: 2 tall, centre 1 above the
    // feet; rolling halves it.
    heroObject->transform().SetPosition({0, 3, 0});
    Frames(1);
    // Outside play a contact only records the ground and leaves typeCollider alone, so play is set
    // after the frame has run.
    Modules::statusGame = StatusGame::play;
    if (c.rolling) hero->MoveDown(false);
    // The frame and the roll may have moved the runner. The heights in the table are measured from
    // feet at exactly 3, so the position is put back, and oldPointBefore with it.
    heroObject->transform().SetPosition({0, 3, 0});
    hero->oldPointBefore = {0, 3, 0};

    GameObject* box = world.CreateObject("Box");
    // The centre is at z 3, ahead of the runner. An object whose origin is behind the runner
    // counts as stood on, which would hide the rules tested here.
    box->transform().SetPosition({c.boxX, c.boxY, 3});
    box->transform().SetLocalScale({3, c.boxH, 2});
    if (c.describe) box->AddComponent<BarrierInformation>()->typeBarrier = c.type;
    Collision col;
    col.gameObject = box;
    col.contactCount = 2;
    // At 3.05 this first point is inside the low band, so reading it instead of the last one would
    // turn the front and side rows into landings.
    col.contacts[0].point = {0, 3.05f, 0.5f};  // only the last point counts
    col.contacts[1].point = c.point;
    col.contacts[1].normal = {0, 0, -1};
    hero->OnCollisionEnter(col);
    EXPECT_EQ(hero->typeCollider, c.expected);
}

// The low band ends at 3.2 for a standing runner, so 3.15 is below and 3.25 is ahead. A low point
// on a described, normal obstacle is still a crash when the top is more than 1.5 above the point:
// with centre 2, height 5.28 puts the top at 4.64, which is 1.49 above 3.15 and a landing, while
// 5.32 gives 4.66, 1.51 above and a crash. While rolling, the band ends at 3.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactPoints,
    ::testing::Values(
        // Below: the lowest 0.2 of a 2-tall runner standing at 3.
        PointCase{"low_point_on_a_short_box_is_a_landing",
                  {0, 3.15f, 0.5f},
                  0,
                  2,
                  2,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::bottom},
        PointCase{"low_point_far_below_a_tall_box_top_is_a_crash",
                  {0, 3.15f, 0.5f},
                  0,
                  2,
                  6,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::front},
        PointCase{"just_within_1_5_of_the_top",
                  {0, 3.15f, 0.5f},
                  0,
                  2,
                  5.28f,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::bottom},
        PointCase{"just_beyond_1_5_of_the_top",
                  {0, 3.15f, 0.5f},
                  0,
                  2,
                  5.32f,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::front},
        PointCase{"ramps_are_landed_on_however_low",
                  {0, 3.15f, 0.5f},
                  0,
                  2,
                  6,
                  TypeBarrier::neverFall,
                  true,
                  false,
                  TypeCollider::bottom},
        PointCase{"no_description_no_crash_rule",
                  {0, 3.15f, 0.5f},
                  0,
                  2,
                  6,
                  TypeBarrier::normal,
                  false,
                  false,
                  TypeCollider::bottom},
        PointCase{"above_the_lowest_tenth_is_ahead",
                  {0, 3.25f, 0.5f},
                  0,
                  2,
                  2,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::front},
        // Rolling: the box is 1 tall, its lowest 0.4 counts as below.
        PointCase{
            "rolling_low_point", {0, 3.35f, 0.5f}, 0, 2, 2, TypeBarrier::normal, true, true, TypeCollider::bottom},
        PointCase{
            "rolling_middle_point", {0, 3.45f, 0.5f}, 0, 2, 2, TypeBarrier::normal, true, true, TypeCollider::front},
        // Sides: 0.05 of the 1.2 width off the middle, by boxes a lane away.
        PointCase{"left_side", {-0.07f, 4, 0}, -5, 4, 2, TypeBarrier::normal, true, false, TypeCollider::left},
        PointCase{"right_side", {0.07f, 4, 0}, 5, 4, 2, TypeBarrier::normal, true, false, TypeCollider::right},
        PointCase{"side_by_the_lane_being_left_is_head_on",
                  {0.07f, 4, 0},
                  1.4f,
                  4,
                  2,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::front},
        PointCase{"near_the_middle_is_ahead",
                  {0.05f, 4, 0.5f},
                  5,
                  4,
                  2,
                  TypeBarrier::normal,
                  true,
                  false,
                  TypeCollider::front}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, ContactBehindTheRunnersOriginIsStandingOnIt) {
    GameObject* box = world.CreateObject("Box");
    // The point is 1 above the feet, far over the low band of 0.2, so height alone would not make
    // this a landing. The origin behind the runner does.
    box->transform().SetPosition({0, 1, -3});  // its origin behind the runner
    Collision col;
    col.gameObject = box;
    col.contactCount = 1;
    col.contacts[0].point = {0, 1, 0.5f};
    hero->OnCollisionEnter(col);
    EXPECT_EQ(hero->typeCollider, TypeCollider::bottom);
    EXPECT_EQ(hero->checkEnterExitCol, static_cast<int64_t>(box->id()));
}

TEST_F(CollisionTest, OutsidePlayAContactOnlyRecordsTheGround) {
    Modules::statusGame = StatusGame::over;
    const TypeCollider before = hero->typeCollider;
    GameObject* box = world.CreateObject("Box");
    // With a description the box could end a run, so the unchanged statusHero shows that the
    // response was skipped.
    box->AddComponent<BarrierInformation>();
    Collision col;
    // No contact points are filled in. Recording the ground needs just the object.
    col.gameObject = box;
    hero->OnCollisionEnter(col);
    EXPECT_EQ(hero->checkEnterExitCol, static_cast<int64_t>(box->id()));
    EXPECT_EQ(hero->typeCollider, before);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// The same block with the same default description ends the game for a runner on foot. With
// useRocket set, the contact leaves the game in play.
TEST_F(CollisionTest, FlightsOnlyClearTheJumpFlag) {
    Oncoming(*this, {});
    Modules::useRocket = true;  // after the roll, which keeps short obstacles off a flight's track
    // Cleared first so that the contact can be seen to set it.
    hero->doneJumpHero = false;
    ASSERT_TRUE(UntilContact());
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
}  // namespace td::test
