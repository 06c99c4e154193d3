// The segment pool: built one instance per physics step behind the loading
// screen, in code order, hidden, and kept across the change of scene.
#include "TerrainFixture.h"

namespace td::test {
namespace {

using PoolTest = TerrainFixture;

TEST_F(PoolTest, BuildsOneInstancePerFixedStepAndReportsItsShare) {
    for (const char* code : {"A", "B", "C"}) AddTemplate({code});
    poolObject = world().CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (int i = 0; i < templateRoot->transform().childCount(); ++i)
        pool->listTypeTerrain.push_back(templateRoot->transform().GetChild(i)->gameObject());
    pool->listSceneTerrain = {ListCodeTerrain({"A", "B", "A"}), ListCodeTerrain({"C", "B"})};
    engine->Frame(0);
    pool->CallStart();
    EXPECT_EQ(pool->totalObject, 5);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.0f);

    engine->Frame(0.02);  // one fixed step
    EXPECT_EQ(pool->runTime, 1);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.2f);
    engine->Frame(0.01);  // half a step: nothing
    EXPECT_EQ(pool->runTime, 1);
    engine->Frame(0.05);  // the half left over and two more: three steps
    EXPECT_EQ(pool->runTime, 4);
    engine->Frame(0.02);
    EXPECT_EQ(pool->runTime, 5);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 1.0f);
    engine->Frame(0.1);  // built: no more instances
    EXPECT_EQ(poolObject->transform().childCount(), 5);

    ASSERT_EQ(pool->listUseTerrain.size(), 2u);
    const std::vector<std::vector<std::string>> want = {{"A", "B", "A"}, {"C", "B"}};
    for (size_t s = 0; s < want.size(); ++s) {
        ASSERT_EQ(pool->listUseTerrain[s].listTerrain.size(), want[s].size());
        for (size_t i = 0; i < want[s].size(); ++i) {
            GameObject* o = pool->listUseTerrain[s].listTerrain[i].Get();
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->GetComponent<TerrainInformation>()->codeTerrain, want[s][i]);
            EXPECT_FALSE(o->activeSelf()) << "instances wait hidden until placed";
            EXPECT_EQ(o->transform().parent(), &poolObject->transform());
        }
    }
    // A code used twice in a set, or in two sets, gets an instance each time.
    EXPECT_FALSE(pool->listUseTerrain[0].listTerrain[0] == pool->listUseTerrain[0].listTerrain[2]);
    EXPECT_FALSE(pool->listUseTerrain[0].listTerrain[1] == pool->listUseTerrain[1].listTerrain[1]);
}

TEST_F(PoolTest, InstancesCollectTheirContentsWhenBuilt) {
    GameObject* t = AddTemplate({"A"});
    auto* info = t->GetComponent<TerrainInformation>();
    GameObject* row = world().CreateObject("Row", &info->coinDisplays.Get()->transform());
    for (int i = 0; i < 3; ++i) world().CreateObject("Coin", &row->transform())->AddComponent<ItemInformation>();
    BuildPool({{"A"}});
    auto* built = pool->listUseTerrain[0].listTerrain[0].Get()->GetComponent<TerrainInformation>();
    ASSERT_EQ(built->listDisplays.size(), 3u);
    // The lists point into the instance, not into the template.
    EXPECT_TRUE(built->listDisplays[0].Get()->transform().IsChildOf(&built->gameObject()->transform()));
}

TEST_F(PoolTest, EmptySetsAndMissingTemplatesKeepTheListsParallel) {
    AddTemplate({"A"});
    AddTemplate({"B"});
    BuildPool({{}, {"A", "Q", "B"}, {}}, false);
    EXPECT_EQ(pool->totalObject, 3);
    ASSERT_EQ(pool->listUseTerrain.size(), 3u);
    EXPECT_TRUE(pool->listUseTerrain[0].listTerrain.empty());
    ASSERT_EQ(pool->listUseTerrain[1].listTerrain.size(), 3u);
    EXPECT_FALSE(pool->listUseTerrain[1].listTerrain[1]) << "no template for Q: an empty slot";
    EXPECT_EQ(pool->listUseTerrain[1].listTerrain[2].Get()->GetComponent<TerrainInformation>()->codeTerrain, "B");
    EXPECT_TRUE(pool->listUseTerrain[2].listTerrain.empty());
    EXPECT_FALSE(warnings.empty());

    // The track steps over the empty slot instead of failing.
    MakeTrack({1}, {}, 3);
    Modules::indexTypeTerrain = 1;
    track->ResetTerrain();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PoolTest, PoolWithNothingToBuildCountsAsBuilt) {
    BuildPool({});
    EXPECT_FLOAT_EQ(pool->GetPercent(), 1.0f);
    EXPECT_TRUE(pool->listUseTerrain.empty());
}

TEST_F(PoolTest, SurvivesTheChangeOfScene) {
    BuildPool({{"A", "B"}});
    GameObject* other = world().CreateObject("LoadingPanel");
    ObjectHandle otherHandle = other, poolHandle = poolObject;
    ObjectHandle instance = pool->listUseTerrain[0].listTerrain[1];
    engine->RegisterScene("MainGame", [](Engine&) {});
    engine->LoadScene("MainGame", true);
    engine->Frame(0.02);
    EXPECT_FALSE(otherHandle);
    EXPECT_TRUE(poolHandle);
    EXPECT_TRUE(instance);
}

}  // namespace
}  // namespace td::test
