// The resume point captured at the end of a run and stored in the profile,
// the end-of-run drift, and the state-dump sections of the track.
#include <cmath>

#include "TerrainFixture.h"
#include "core/Profile.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"

namespace td::test {
namespace {

using Strings = std::vector<std::string>;

// Checks what the track remembers of a finished run and what it reports about itself. Each test
// builds templates, pool, track and hero in that order, puts any starting set, position and offset
// into Modules, and calls ResetTerrain, which lays the segments from those values. Only then does
// it capture the resume point, let the track drift or collect a dump. Values meant to steer the
// reset must therefore be set before it, and values set afterwards serve as markers that show
// whether a later call overwrites them.
struct ResumeTest : TerrainFixture {
    // Eight segments of length 10; `noMenu` lists positions that do not let the menu stand.
    void BuildWorld(const std::vector<int>& noMenu = {}, int front = 4) {
        const Strings codes = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7"};
        for (size_t k = 0; k < codes.size(); ++k) {
            // A position that is not listed gets true, so an empty list lets the menu stand on all
            // eight segments.
            const bool menu = std::find(noMenu.begin(), noMenu.end(), static_cast<int>(k)) == noMenu.end();
            AddTemplate({codes[k], 10, {}, 0, menu});
        }
        BuildPool({codes, {"R0", "R1", "R2", "R3", "R4", "R5"}});
        // Set 0 is the only normal set and set 1 the only bonus set; `front` is how many segments
        // the reset lays ahead.
        MakeTrack({0}, {1}, front);
        MakeHero(1.25f);
    }
};

struct CaptureCase {
    const char* name;
    std::vector<int> noMenu;
    // Position in set 0 at which the reset starts laying segments.
    int start;
    float z;  // where the first segment lies
    bool tutorial;
    // x is the set, y the position in it, z where that segment lies and w the hero's 1.25. Zeros
    // in z and w keep a position without its offsets; a y of -1 means that no position serves.
    Vec4 expected;
    // Codes on the track in order, joined by semicolons; empty when the first segment does not let
    // the menu stand.
    const char* codes;
};

TEST_F(ResumeTest, CaptureRules) {
    // The second segment lies 10 beyond the first. With S3 barring the menu, a first z of 10 puts
    // S3 at 20 and the full point is kept; 9.9 puts it at 19.9 and z and w fall to 0. When the
    // first segment itself bars the menu, the search goes down from the start: {2, 3} from 3
    // passes 2 and stops at 1, while {0, 1, 2} from 2 ends at -1 instead of wrapping round to S7.
    const CaptureCase cases[] = {
        {"all allow the menu", {}, 2, -4, false, {0, 2, -4, 1.25f}, "S2;S3;S4;S5"},
        {"second far enough ahead", {3}, 2, 10, false, {0, 2, 10, 1.25f}, "S2;S3;S4;S5"},
        {"second too near", {3}, 2, 9.9f, false, {0, 2, 0, 0}, "S2;S3;S4;S5"},
        {"first does not allow: earlier one", {2, 3}, 3, -4, false, {0, 1, 0, 0}, ""},
        {"first does not allow: right before", {3}, 3, -4, false, {0, 2, 0, 0}, ""},
        {"none earlier allows", {0, 1, 2}, 2, -4, false, {0, -1, 0, 0}, ""},
        {"wrapped round the set", {}, 6, -3, false, {0, 6, -3, 1.25f}, "S6;S7;S0;S1"},
        {"tutorial wraps over the front", {}, 2, -3, true, {0, 2, -3, 1.25f}, "S2;S3;S0;S1"},
    };
    for (const CaptureCase& c : cases) {
        // BuildWorld adds its templates, pool and track anew, so each case needs an engine without
        // those of the case before.
        NewEngine();
        BuildWorld(c.noMenu);
        // In the tutorial the positions wrap at the front count of 4 instead of the set's 8, so a
        // start at 2 lays 2, 3, 0, 1.
        Modules::gameGuide = c.tutorial ? "YES" : "NO";
        Modules::indexRunTerrain = c.start;
        Modules::pointRunTerrain = c.z;
        track->ResetTerrain();
        // A leftover value proves that the capture replaces the codes even where the result is an
        // empty string.
        track->listCodeTerrain = "stale";
        const Vec4 p = track->GetPointRunTerrain();
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(p.z, c.expected.z) << c.name;
        EXPECT_FLOAT_EQ(p.w, c.expected.w) << c.name;
        EXPECT_EQ(track->listCodeTerrain, c.codes) << c.name;
    }
}

TEST_F(ResumeTest, SingleSegmentTrackAlwaysServes) {
    // No segment lets the menu stand here, yet with a front count of 1 the full point is still
    // captured, offsets included.
    BuildWorld({0, 1, 2, 3, 4, 5, 6, 7}, 1);
    Modules::indexRunTerrain = 5;
    Modules::pointRunTerrain = 7;
    track->ResetTerrain();
    const Vec4 p = track->GetPointRunTerrain();
    EXPECT_EQ(p, (Vec4{0, 5, 7, 1.25f}));
    EXPECT_EQ(track->listCodeTerrain, "S5");
}

TEST_F(ResumeTest, BonusSetGivesZerosAndKeepsTheCodes) {
    BuildWorld();
    track->ResetTerrain();
    track->SetBonusScene();
    // Set after the change to the bonus set, so the capture is the only call that could replace
    // it.
    track->listCodeTerrain = "kept";
    EXPECT_EQ(track->GetPointRunTerrain(), (Vec4{0, 0, 0, 0}));
    EXPECT_EQ(track->listCodeTerrain, "kept");
}

TEST_F(ResumeTest, StoresTheFiveValuesInTheProfile) {
    BuildWorld();
    Modules::indexRunTerrain = 3;
    Modules::pointRunTerrain = -4.25f;
    track->ResetTerrain();
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 3);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -4.25f);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 1.25f);
    EXPECT_EQ(Modules::listCodeTerrain, "S3;S4;S5;S6");
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexTypeTerrain", true), "0");
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexRunTerrain", true), "3");
    // The two offsets are stored as whole thousandths: -4.25 becomes -4250 and 1.25 becomes 1250.
    EXPECT_EQ(SaveLoadData::LoadData("SavePointRunTerrain", true), "-4250");
    EXPECT_EQ(SaveLoadData::LoadData("SavePointHeroTerrain", true), "1250");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), "S3;S4;S5;S6");
}

TEST_F(ResumeTest, NoPlaceToStandLeavesTheStoredPoint) {
    // The run starts at 2 and positions 2, 1 and 0 all bar the menu, so the capture yields -1.
    BuildWorld({0, 1, 2});
    Modules::indexRunTerrain = 2;
    track->ResetTerrain();
    // These differ from what the reset used, so a partial update of any of the three would show.
    Modules::indexRunTerrain = 6;
    Modules::pointRunTerrain = 3;
    Modules::listCodeTerrain = "S6";
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 6);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 3);
    EXPECT_EQ(Modules::listCodeTerrain, "S6");
    // The profile must stay untouched as well, not just the values in memory.
    EXPECT_FALSE(Services::Preferences().HasKey("SaveIndexRunTerrain"));
}

TEST_F(ResumeTest, UnusableStoredPointStartsTheFirstNormalSet) {
    BuildWorld();
    // The pool has sets 0 and 1 only, so 7 names no set; the second pair has a valid set but a
    // negative position.
    for (auto [set, position] : {std::pair{7, 2}, std::pair{0, -3}}) {
        Modules::indexTypeTerrain = set;
        Modules::indexRunTerrain = position;
        Modules::pointRunTerrain = 5;
        Modules::listCodeTerrain = "S9";
        // Emptied for each pair, so that each bad point has to raise a warning of its own.
        warnings.clear();
        track->ResetTerrain();
        EXPECT_EQ(track->indexScenesNow, 0);
        EXPECT_EQ(Codes(), (Strings{"S0", "S1", "S2", "S3"}));
        // The offset of 5 belonged to the rejected point and is dropped with it.
        EXPECT_FLOAT_EQ(Zs()[0], 0.0f);
        EXPECT_FALSE(warnings.empty());
    }
}

TEST_F(ResumeTest, EndOfRunDriftIs13FramesAt60Or30Or144FramesPerSecond) {
    for (double fps : {30.0, 60.0, 144.0}) {
        for (float start : {0.0f, -7.3f, 12.1f}) {
            NewEngine();
            BuildWorld();
            Modules::pointRunTerrain = start;
            track->ResetTerrain();
            Modules::statusGame = StatusGame::over;
            int frames = 0;
            // The cap of 100 frames ends the loop if the effect never finishes; the frame count
            // below then fails.
            while (!Modules::runGameOverEffect && frames < 100) {
                engine->Frame(1.0 / fps);
                ++frames;
            }
            EXPECT_EQ(frames, 13) << fps << " fps from " << start;
            // The drift goes by frames, not by time: 13 frames of 0.25 make 3.25 at every rate,
            // though they last about 0.43 s at 30 fps and 0.09 s at 144.
            EXPECT_NEAR(Zs()[0] - start, 3.25f, 1e-4f) << fps << " fps from " << start;
            EXPECT_FLOAT_EQ(track->pointFirst, start);
            Frames(10, 1.0 / fps);
            EXPECT_NEAR(Zs()[0] - start, 3.25f, 1e-4f) << "runs once";
            ExpectContiguous();
        }
    }
}

TEST_F(ResumeTest, DumpShowsTheControllerAndTheTrack) {
    BuildWorld();
    Modules::pointRunTerrain = 2.5f;
    track->ResetTerrain();
    const nlohmann::json dump = StateDump::Collect();
    ASSERT_TRUE(dump.contains("terrain"));
    const Strings names = {"indexScenesNow",     "listIndexScenesNormal", "listIndexScenesBonus", "maxShowTerrainFront",
                           "maxShowTerrainBack", "originMaxShowFront",    "originMaxShowBack",    "runFront",
                           "listShowTerrain",    "runCodeTerrain",        "pointCodeTerrain",     "listCodeTerrain",
                           "numEditSpeed",       "pointBySpeed",          "timeChangeSpeed",      "stepSpeedMove",
                           "destanShowMore",     "effectAvatar",          "containEffectAvatar",  "poolTerrains",
                           "oldSpeedGame",       "oldIndexScenesNow",     "pointFirst",           "distanEffect",
                           "speedEffect",        "oldTimeEffect",         "oldTimeLoad"};
    Strings keys;
    for (auto& [k, v] : dump["terrain"].items()) keys.push_back(k);
    // The JSON object hands out its keys in alphabetical order, so the names are sorted to match.
    // The comparison is exact: a key added to the dump or removed from it has to be changed in
    // this list too.
    Strings sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    // Positions 0 to 3 are laid, so 4 is the next one to place.
    EXPECT_EQ(dump["terrain"]["runCodeTerrain"], 4);
    EXPECT_EQ(dump["terrain"]["numEditSpeed"], 0.75);
    EXPECT_EQ(dump["terrain"]["poolTerrains"], "PoolTerrains");
    EXPECT_EQ(dump["track"], nlohmann::json::parse(R"([{"code":"S0","z":2.5},{"code":"S1","z":12.5},
                                                       {"code":"S2","z":22.5},{"code":"S3","z":32.5}])"));
}

TEST_F(ResumeTest, DumpListsTheObstaclesShownOnThePlacedSegments) {
    // S0 carries a moving train the runner reads as a ramp, and a barrier
    // that its roll always hides; S1 a plain block.
    const Strings codes = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7"};
    // Obstacles have to be on the templates before BuildPool makes the instances, which is why
    // this test does not go through BuildWorld.
    for (const std::string& code : codes) AddTemplate({code});
    auto addObstacle = [&](const std::string& code, const char* name, Vec3 at, int percentShow) {
        TerrainInformation* info = TemplateInfo(code);
        // The second obstacle on S0 goes into the container that the first one may have made.
        if (!info->containDisplays)
            info->containDisplays = world().CreateObject("Displays", &info->gameObject()->transform());
        GameObject* o = world().CreateObject(name, &info->containDisplays.Get()->transform());
        o->transform().SetLocalPosition(at);
        auto* b = o->AddComponent<BarrierController>();
        b->lengthBarrier = 6;
        b->percentShow = percentShow;
        GameObject* col = world().CreateObject("Collider", &o->transform());
        // The type data sits on a child collider and points back to its obstacle; the dump shows
        // that link by name.
        col->AddComponent<BarrierInformation>()->parentBarrier = o;
        return b;
    };
    BarrierController* train = addObstacle("S0", "Train", {5, 0, 2}, 100);
    train->speedMove = -0.25f;
    train->transform().GetChild(0)->gameObject()->GetComponent<BarrierInformation>()->typeBarrier =
        TypeBarrier::neverFall;
    // A show chance of 0 keeps this one out of the list, while the chance of 100 on the others
    // makes the result certain.
    addObstacle("S0", "Hidden", {0, 0, 0}, 0);
    addObstacle("S1", "Block", {-5, 0, 0}, 100);
    BuildPool({codes, {"R0", "R1", "R2", "R3", "R4", "R5"}});
    MakeTrack({0}, {1});
    MakeHero(1.25f);
    Modules::pointRunTerrain = 2.5f;
    Modules::statusGame = StatusGame::play;  // a placement during play rolls everything
    track->ResetTerrain();

    const nlohmann::json list = StateDump::Collect()["barriers"];
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u) << list.dump(1);
    const nlohmann::json& t = list[0];
    EXPECT_EQ(t["name"], "Train");
    EXPECT_EQ(t["segment"], "S0");
    // Positions are in the world: the train's own z of 2 plus its segment's 2.5 gives 4.5. The
    // block lies at 0 on S1, which starts at 12.5.
    EXPECT_EQ(t["position"], nlohmann::json::parse("[5, 0, 4.5]"));
    EXPECT_EQ(t["speedMove"], -0.25);
    EXPECT_EQ(t["lengthBarrier"], 6);
    EXPECT_EQ(t["startNow"], true);
    EXPECT_EQ(t["statusPlay"], false);
    EXPECT_EQ(t["information"]["typeBarrier"], "neverFall");
    EXPECT_EQ(t["information"]["typeFalling"], "back");
    EXPECT_EQ(t["information"]["parentBarrier"], "Train");
    for (const char* key :
         {"percentShow", "objectOther", "farMoreHide", "listLights", "audioHorn", "percentPlay", "distancePlay"})
        EXPECT_TRUE(t.contains(key)) << key;
    EXPECT_EQ(list[1]["name"], "Block");
    EXPECT_EQ(list[1]["segment"], "S1");
    EXPECT_EQ(list[1]["position"], nlohmann::json::parse("[-5, 0, 12.5]"));
}

}  // namespace
}  // namespace td::test
