// The balloon and the bonus road end to end, on the real track controller
// with a small pool: two normal scenery sets and one bonus set.
#include "engine/render/Camera.h"
#include "runner/PowerUpFixture.h"
#include "ui/PanelShowUseItem.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td::test {
namespace {

// Runs balloon and bonus-road trips through the runner, the pooled scenery and the track
// controller together. Setup builds segment templates, lets the pool fill over several frames,
// then starts the track and switches the game to play. The tests put an item at the runner's place
// and step the game until a stage flag changes, so each wait depends on the stage before it.
struct TrackFlightTest : PowerUpTest {
    TerrainController* track = nullptr;

    void SetUp() override {
        PowerUpTest::SetUp();
        GameObject* segs = world.CreateObject("Segments");
        segs->MarkPrefab(true);
        // The codes link the parts: the scene lists below name segments by these strings, so each
        // code used there needs a template here.
        for (const char* code : {"A1", "A2", "B1", "B2", "X1", "X2", "X3"}) {
            GameObject* t = world.CreateObject(std::string("Segment") + code, &segs->transform());
            auto* info = t->AddComponent<TerrainInformation>();
            info->codeTerrain = code;
            info->lengthTerrain = 10;
            info->coinDisplays = world.CreateObject("CoinDisplays", &t->transform());
            info->coinInsteads = world.CreateObject("CoinInsteads", &t->transform());
        }
        GameObject* poolObj = world.CreateObject("PoolTerrains");
        auto* terrains = poolObj->AddComponent<CreatePoolTerrains>();
        for (int i = 0; i < segs->transform().childCount(); ++i)
            terrains->listTypeTerrain.push_back(segs->transform().GetChild(i)->gameObject());
        // The position in this list is the scenery number. The A and B sets are 0 and 1 and the X
        // set is 2, which is what the normal and bonus index lists of the track refer to.
        terrains->listSceneTerrain.emplace_back(std::vector<std::string>{"A1", "A2", "A1", "A2", "A1"});
        terrains->listSceneTerrain.emplace_back(std::vector<std::string>{"B1", "B2", "B1", "B2", "B1"});
        terrains->listSceneTerrain.emplace_back(std::vector<std::string>{"X1", "X2", "X3", "X1", "X2", "X3"});
        Modules::poolTerrains = poolObj;
        terrains->CallStart();
        // The pool fills over several frames, so the engine is run until it reports 1. The guard
        // ends the loop after 10,000 frames if that never happens.
        for (int guard = 0; terrains->GetPercent() < 1.0f && guard < 10000; ++guard) engine.Frame(0.02);

        GameObject* cam = world.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        track = cam->AddComponent<TerrainController>();
        track->listIndexScenesNormal = {0, 1};
        track->listIndexScenesBonus = {2};
        track->numEditSpeed = 20;
        Steps(1);
        // Comes after the pool is full and the index lists are set, and before play starts, so the
        // road is laid from this small pool.
        track->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        Steps(5);
    }
};

TEST_F(TrackFlightTest, BalloonRisesChangesTheSceneryAndLandsThere) {
    hero->balloonHeight = 12;
    hero->speedBalloonFly = 10;
    // Remembered so that the flight can be shown to have changed the scenery by the time the fall
    // begins.
    const int setBefore = track->indexScenesNow;
    ItemInformation* balloon = MakeItem(TypeItems::balloon, {pos().x, 1, 0.5f});
    Pick(TypeItems::magnet);  // a timed power-up waits out the trip
    Steps(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FALSE(balloon->gameObject()->activeSelf());
    // The item on the track is switched off, and the runner carries a separate balloon as a child.
    // Its collider must be off while it is carried.
    GameObject* carried = hero->myHotAirBalloon.Get();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->transform().parent(), &heroObject->transform());
    EXPECT_FALSE(carried->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
    // The magnet's counter is noted at the start of the flight and must be the same after landing,
    // which shows that timed power-ups stand still during the trip.
    const int magnetSteps = PanelOf(TypeItems::magnet)->runTimeCool;

    // The pick-up clip ends, the flight starts and rises.
    ASSERT_GT(RunUntil([&] { return hero->mesFlyBalloon; }, 2, 50), 0);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
    ASSERT_GT(RunUntil([&] { return hero->checkFalling; }, 5, 50), 0) << "the top reached, the fall begins";
    EXPECT_NE(track->indexScenesNow, setBefore);
    EXPECT_NEAR(pos().y, 12.0f, 0.5f);

    // Down onto the new scenery, the landing clip, then running again.
    ASSERT_GT(RunUntil([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 5, 50), 0);
    EXPECT_EQ(carried->transform().parent() == &heroObject->transform(), false) << "left on the track";
    ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 3, 50), 0);
    EXPECT_EQ(PanelOf(TypeItems::magnet)->runTimeCool, magnetSteps) << "timers waited";
    // At 50 steps a second this is 3.2 s, just past the 3 s after which the balloon must be gone.
    Steps(160);
    EXPECT_EQ(hero->myHotAirBalloon.Get(), nullptr) << "gone 3 s after landing";
}

// The balloon a flight carries is put away after it and carried again on
// the next: no copy made, dressed as the new pick-up is (its model's spin),
// out of sight and touch while it waits, and new to its old holders.
TEST_F(TrackFlightTest, TheNextFlightCarriesTheBalloonPutAwayAfterTheLast) {
    hero->balloonHeight = 12;
    hero->speedBalloonFly = 10;
    GameObject* carried[2] = {};
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        ItemInformation* pick = MakeItem(TypeItems::balloon, {pos().x, 1, 0.5f});
        pick->meshShow.Get()->transform().SetLocalEulerAngles({0, 40.0f + 50.0f * static_cast<float>(flight), 0});
        Steps(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
        carried[flight] = hero->myHotAirBalloon.Get();
        ASSERT_NE(carried[flight], nullptr);
        EXPECT_NE(carried[flight], pick->gameObject());
        EXPECT_FALSE(carried[flight]->IsPrefab());
        EXPECT_TRUE(carried[flight]->activeInHierarchy());
        EXPECT_EQ(carried[flight]->transform().parent(), &heroObject->transform());
        EXPECT_FALSE(carried[flight]->GetComponent<BoxCollider>()->enabled());
        EXPECT_FALSE(carried[flight]->GetComponent<ItemInformation>()->enabled());
        // Turned as the pick-up was when taken (it spun on a step before).
        EXPECT_NEAR(carried[flight]->transform().GetChild(0)->localEulerAngles().y,
                    40.0f + 50.0f * static_cast<float>(flight), 2.0f);
        const ObjectHandle held = carried[flight];
        ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 30, 50), 0) << "flown and landed";
        Steps(160);
        EXPECT_EQ(hero->myHotAirBalloon.Get(), nullptr) << "gone 3 s after landing";
        EXPECT_EQ(held.Get(), nullptr) << "put away: new to whoever held it";
        EXPECT_TRUE(carried[flight]->IsPrefab()) << "waits where nothing draws or touches it";
    }
    EXPECT_EQ(carried[1], carried[0]);
}

// Found in ten minutes of autoplay: a board whose time ran out a moment
// before the balloon was taken ended while the balloon's pick-up clip
// played, its run clip took over, and the flight never started: the game
// stood in the air status for good.
TEST_F(TrackFlightTest, ABoardEndingAsTheBalloonIsTakenStillLetsItFly) {
    hero->balloonHeight = 12;
    hero->speedBalloonFly = 10;
    for (TypeItems ending : {TypeItems::hoverboard, TypeItems::magnet}) {
        SCOPED_TRACE(static_cast<int>(ending));
        Modules::totalSkis = 3;
        if (ending == TypeItems::hoverboard)
            hero->UseSkis();
        else
            Pick(ending);
        Steps(2);
        MakeItem(TypeItems::balloon, {pos().x, 1, 0.5f});
        Steps(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
        ASSERT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
        // While the pick-up clip plays, the power-up's closing panel ends it.
        if (ending == TypeItems::hoverboard)
            hero->RemoveSkisItem(true);
        else
            hero->RemoveMagnetItem(true);
        ASSERT_GT(RunUntil([&] { return hero->mesFlyBalloon; }, 3, 50), 0) << "the balloon rises";
        ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 20, 50), 0) << "and lands";
        EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal) << "running without the power-up";
        Steps(200);
    }
}

// A magnet taken while the balloon carries the runner changes the running
// style only. Its running clip had cut the ride's clip, which the landing
// waits for, or the landing's clip, whose end returns to running: either
// way the runner stood in the air status for good.
TEST_F(TrackFlightTest, AMagnetTakenOnTheBalloonStillLetsItLand) {
    hero->balloonHeight = 12;
    hero->speedBalloonFly = 10;
    for (TypeAniRun when : {TypeAniRun::balloonDriver, TypeAniRun::balloonDown}) {
        SCOPED_TRACE(static_cast<int>(when));
        MakeItem(TypeItems::balloon, {pos().x, 1, 0.5f});
        Steps(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
        ASSERT_GT(RunUntil([&] { return hero->mesAniRunNow == when; }, 10, 50), 0);
        Pick(TypeItems::magnet);
        EXPECT_EQ(hero->mesAniRunNow, when) << "the balloon's clip plays on";
        ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 20, 50), 0) << "it lands";
        EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet) << "running with the magnet";
        EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
        hero->RemoveMagnetItem(true);
        Steps(200);
    }
}

TEST_F(TrackFlightTest, BonusRoadFromTheJumpToTheBoxAndBack) {
    GameObject* panel = world.CreateObject("BGEffectBonus");
    // Starts switched off, so finding it active later proves that the jump opened it.
    panel->SetActive(false);
    Modules::panelBGEffectBonus = panel;
    hero->jumpBonusHeight = 8;
    hero->speedJumpBonus = 10;
    // Two timed power-ups are running before the road is touched, so the checks below can show
    // that both are ended and the score factor is back to 1.
    Pick(TypeItems::magnet);
    Pick(TypeItems::xpoint);
    // Kept for the end of the test, where the track must return to this set and not just to any
    // normal one.
    const int normalSet = track->indexScenesNow;

    ItemInformation* road = MakeItem(TypeItems::roadBonus, {5, 1, 0.5f});
    // The item lies at x = 5, so the runner has to be in lane 1 to touch it on the next step.
    PlaceInLane(1);
    Steps(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_TRUE(road->gameObject()->activeSelf()) << "the road's start stays";
    EXPECT_FALSE(Modules::useMagnet) << "the bonus road ends every timed power-up";
    EXPECT_FALSE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(panel->activeSelf()) << "the jump opens the cover";

    // At the peak the road is laid behind the cover, then the runner drops onto it.
    ASSERT_GT(RunUntil([&] { return hero->hideMeshBonus; }, 3, 50), 0);
    EXPECT_EQ(track->indexScenesNow, 2);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    ASSERT_GT(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 20, 50), 0);
    EXPECT_FALSE(hero->hideMeshBonus);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(Modules::useBonus);
    Steps(60);
    EXPECT_LT(pos().y, 1.0f) << "down on the road";

    // The first box pays and ends the road.
    MakeItem(TypeItems::boxBonus, {pos().x, 1, 0.5f});
    Steps(1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_GE(rewards[0].kind, 1);
    EXPECT_LE(rewards[0].kind, 4);
    // Indexed by the kind of reward. Kinds run from 1 to 4, so entry 0 only fills the gap; kind 3,
    // for example, has to pay 10.
    const int amounts[] = {0, 15, 15, 10, 7};
    EXPECT_EQ(rewards[0].amount, amounts[rewards[0].kind]);
    EXPECT_TRUE(hero->overBonusRoad);
    // The box only starts the ending. The road counts as left when useBonus drops, and only then
    // are the normal scenery and the hoverbike permission back.
    ASSERT_GT(RunUntil([] { return !Modules::useBonus; }, 2, 50), 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(hero->overBonusRoad);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(track->indexScenesNow, normalSet) << "back to the scenery it left";
    EXPECT_EQ(track->runFront, 1);
    EXPECT_GT(pos().y, 10.0f) << "dropped from the cable-ride height";
}

TEST_F(TrackFlightTest, DroppingOffTheBonusRoadEndsItWithoutAReward) {
    // Sets the flag by hand instead of playing the jump, because this test is only about the way
    // the road ends.
    Modules::useBonus = true;
    hero->SetDownBonusRoad(0);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    hero->SetDownBonusRoad(1);  // a second call while it ends changes nothing
    ASSERT_GT(RunUntil([] { return !Modules::useBonus; }, 2, 50), 0);
    // Falling off must go through the same ending without paying anything, unlike the box.
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
}  // namespace td::test
