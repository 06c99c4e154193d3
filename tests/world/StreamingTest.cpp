// The track row: laying at the resume point, movement, one recycle per
// frame, looping sets, alternatives, replay of stored codes, the tutorial
// and the distance score.
#include <cmath>

#include "TerrainFixture.h"
#include "core/Profile.h"
#include "engine/ui/Label.h"

namespace td::test {
namespace {

using Strings = std::vector<std::string>;

// Tests using this fixture fill a pool with segment codes, make a track over it, lay the row with
// ResetTerrain and then run frames while reading back codes and positions. AddTemplate comes
// before BuildPool when a segment needs its own length, chance or alternatives. The start index,
// start point and stored codes have to be in Modules before ResetTerrain, which lays the row from
// them. The row then stands still until a test sets a running status and a speed.
struct StreamingTest : TerrainFixture {
    // Run frames of dt until `done` or the guard runs out.
    template <class F>
    int RunUntil(F done, int guard = 5000, double dt = 0.02) {
        // The condition is asked before the first frame and after each one, so a callback that
        // records changes misses none. Running out of the guard is not reported as a failure: the
        // result is then the guard itself, and callers check the state afterwards.
        int n = 0;
        while (!done() && n < guard) {
            engine->Frame(dt);
            ++n;
        }
        return n;
    }
};

TEST_F(StreamingTest, ResetLaysTheSegmentsEndToEndFromTheStoredPoint) {
    AddTemplate({"A", 10});
    AddTemplate({"B", 6});
    AddTemplate({"C", 8});
    AddTemplate({"D", 12});
    BuildPool({{"A", "B", "C", "D", "A"}});
    MakeTrack({0});
    Modules::indexRunTerrain = 1;
    Modules::pointRunTerrain = -2.5f;
    track->ResetTerrain();
    EXPECT_EQ(Codes(), (Strings{"B", "C", "D", "A"}));
    const std::vector<float> z = Zs();
    ASSERT_EQ(z.size(), 4u);
    // The stored point is the centre of the first segment, and each later centre lies half of both
    // neighbours further on. B and C give 3 + 4, which puts C at 4.5, then D at 14.5 and A at
    // 25.5.
    EXPECT_FLOAT_EQ(z[0], -2.5f);
    EXPECT_FLOAT_EQ(z[1], -2.5f + 3 + 4);
    EXPECT_FLOAT_EQ(z[2], -2.5f + 3 + 4 + 4 + 6);
    EXPECT_FLOAT_EQ(z[3], -2.5f + 3 + 4 + 4 + 6 + 6 + 5);
    // Start index 1 plus four laid segments. That is one past the last entry of the set, so the
    // position is not wrapped until another segment is needed.
    EXPECT_EQ(track->runCodeTerrain, 5);
    EXPECT_EQ(ShownCount(0), 4);
    for (ObjectHandle h : track->listShowTerrain) {
        EXPECT_EQ(h.Get()->transform().position().x, 0.0f);
        EXPECT_EQ(h.Get()->transform().position().y, 0.0f);
    }
    // A second reset hides what was there: still exactly four shown.
    track->ResetTerrain();
    EXPECT_EQ(ShownCount(0), 4);
}

TEST_F(StreamingTest, TrackMovesOnlyWhileRunningAndNotUnderTheBonusBackground) {
    BuildPool({{"A", "B", "C", "D", "E", "F"}});
    MakeTrack({0});
    track->ResetTerrain();
    GameObject* panel = world().CreateObject("BGEffectBonus");
    Modules::panelBGEffectBonus = panel;
    Modules::speedGame = 2;
    Modules::speedAddMoreUse = 1.5f;
    struct Case {
        StatusGame status;
        bool panelShown;
        bool afterDown;
        bool moves;
    };
    // A shown panel blocks movement, and afterDown lifts that block. The four moving cases take
    // the row back 0.9 in all, too little for a recycle, so index 0 stays the same segment
    // throughout.
    const Case cases[] = {
        {StatusGame::menu, false, false, false},     {StatusGame::start, false, false, false},
        {StatusGame::play, false, false, true},      {StatusGame::bonusEffect, false, false, true},
        {StatusGame::flyScene, false, false, false}, {StatusGame::stop, false, false, false},
        {StatusGame::play, true, false, false},      {StatusGame::play, true, true, true},
        {StatusGame::bonusEffect, true, true, true},
    };
    for (const Case& c : cases) {
        Modules::statusGame = c.status;
        panel->SetActive(c.panelShown);
        Modules::runAffterDownBonus = c.afterDown;
        const float before = Zs()[0];
        engine->Frame(0.1);
        const float moved = before - Zs()[0];
        // 0.75 x speed 2 x 1.5 x 0.1 s
        EXPECT_NEAR(moved, c.moves ? 0.225f : 0.0f, 1e-5f)
            << "status " << ToString(c.status) << " panel " << c.panelShown << " afterDown " << c.afterDown;
    }
}

TEST_F(StreamingTest, RecyclesAtMostOneSegmentPerFrame) {
    BuildPool({{"A", "B", "C", "D", "E", "F", "G", "H"}});
    MakeTrack({0});
    track->ResetTerrain();  // A B C D at 0, 10, 20, 30
    Modules::statusGame = StatusGame::play;
    // One frame carries the row 45 back: A (-45) and B (-35) are both past
    // the line at -20, but only A goes.
    Modules::speedGame = 45.0f / (0.75f * 0.1f);
    engine->Frame(0.1);
    EXPECT_EQ(Codes(), (Strings{"B", "C", "D", "E"}));
    ExpectContiguous();
    // Almost no movement from here on, so the segments leave only because they are already
    // overdue. New ones join at the back, E at -5 and F at 5, which keeps the row closed.
    Modules::speedGame = 0.001f;
    engine->Frame(0.1);
    EXPECT_EQ(Codes(), (Strings{"C", "D", "E", "F"}));
    engine->Frame(0.1);  // C at -25 goes now
    EXPECT_EQ(Codes(), (Strings{"D", "E", "F", "G"}));
    engine->Frame(0.1);
    EXPECT_EQ(Codes(), (Strings{"D", "E", "F", "G"})) << "D at -15 is still within reach";
    ExpectContiguous();
}

TEST_F(StreamingTest, SegmentLeavesOnlyOnceWhollyBehindTheExtraDistance) {
    AddTemplate({"A", 8});
    BuildPool({{"A", "B", "C", "D", "E"}});
    MakeTrack({0});
    track->destanShowMore = 5;
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    // The line for A (length 8) is z <= -4 - 5 = -9.
    track->listShowTerrain[0].Get()->transform().SetPosition({0, 0, -8.99f});
    // With speed 0 only the position check is left, so a segment can be recycled while the row
    // stands still.
    Modules::speedGame = 0;
    engine->Frame(0.02);
    EXPECT_EQ(Codes().front(), "A");
    track->listShowTerrain[0].Get()->transform().SetPosition({0, 0, -9.0f});
    engine->Frame(0.02);
    EXPECT_EQ(Codes().front(), "B");
}

TEST_F(StreamingTest, SetLoopsAtItsEndExceptOnTheBonusRoad) {
    BuildPool({{"A", "B", "C", "D", "E"}});
    MakeTrack({0});
    Modules::indexRunTerrain = 2;
    track->ResetTerrain();
    EXPECT_EQ(Codes(), (Strings{"C", "D", "E", "A"}));
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 10;
    Strings placed;
    // A placement is recorded whenever the last code changes. "A" is already at the back after the
    // reset, so it does not count. This works because neighbouring codes in the set differ; two
    // equal ones in a row would be recorded once.
    RunUntil([&] {
        if (Codes().back() != (placed.empty() ? "A" : placed.back())) placed.push_back(Codes().back());
        return placed.size() >= 6;
    });
    EXPECT_EQ(placed, (Strings{"B", "C", "D", "E", "A", "B"}));

    // On the bonus road the end of the list is the end of the road.
    Modules::useBonus = true;
    Modules::indexRunTerrain = 2;
    track->ResetTerrain();
    // Three places are filled instead of four, since only the entries at 2, 3 and 4 are left.
    EXPECT_EQ(Codes(), (Strings{"C", "D", "E"}));
    // E starts at 20 and leaves at -20. At 0.15 a frame that takes about 267 frames, well within
    // the guard.
    RunUntil([&] { return track->listShowTerrain.empty(); }, 2000);
    EXPECT_TRUE(track->listShowTerrain.empty());
    EXPECT_EQ(ShownCount(0), 0);
}

// Set codes, segment "B" names alternatives; which segments a reset lays.
struct AlternativeCase {
    const char* name;
    Strings codes;
    Strings ranOfB;
    // The chance of being replaced, not of being kept: 100 tries an alternative, 0 keeps B.
    int percentOfB;
    int start;
    // How many segments the track lays, which is also the width of the window.
    int front;
    Strings expected;
};

TEST_F(StreamingTest, AlternativesComeFromOutsideTheWindowOrFallBack) {
    // For a draw at position p the entries from p up to p + front - 1 are refused, since the track
    // is about to need them. B at 1 with front 4 refuses 1 to 4, so X at 3 falls back and X at 5
    // is taken; with front 3, X at 4 is already allowed. An entry before the position may be used
    // unless it is still on the track.
    const AlternativeCase cases[] = {
        {"after the window", {"A", "B", "C", "D", "E", "F", "X", "G"}, {"X"}, 100, 0, 4, {"A", "X", "C", "D"}},
        {"percent zero", {"A", "B", "C", "D", "E", "F", "X", "G"}, {"X"}, 0, 0, 4, {"A", "B", "C", "D"}},
        {"only inside the window", {"A", "B", "C", "X", "E", "F", "G", "H"}, {"X"}, 100, 0, 4, {"A", "B", "C", "X"}},
        {"window edge is taken", {"A", "B", "C", "D", "E", "X", "G", "H"}, {"X"}, 100, 0, 4, {"A", "X", "C", "D"}},
        {"narrower window", {"A", "B", "C", "D", "X", "F", "G", "H"}, {"X"}, 100, 0, 3, {"A", "X", "C"}},
        {"wider window", {"A", "B", "C", "D", "X", "F", "G", "H"}, {"X"}, 100, 0, 4, {"A", "B", "C", "D"}},
        {"before the position", {"A", "X", "C", "D", "B", "E", "F", "G"}, {"X"}, 100, 3, 4, {"D", "X", "E", "F"}},
        {"before but on the track", {"X", "B", "C", "D", "E", "F", "G", "H"}, {"X"}, 100, 0, 4, {"X", "B", "C", "D"}},
        {"unknown code", {"A", "B", "C", "D", "E", "F", "G", "H"}, {"Q"}, 100, 0, 4, {"A", "B", "C", "D"}},
        {"no alternatives", {"A", "B", "C", "D", "E", "F", "G", "H"}, {}, 100, 0, 4, {"A", "B", "C", "D"}},
    };
    for (const AlternativeCase& c : cases) {
        NewEngine();
        AddTemplate({"B", 10, c.ranOfB, c.percentOfB});
        BuildPool({c.codes});
        MakeTrack({0}, {}, c.front);
        Modules::indexRunTerrain = c.start;
        track->ResetTerrain();
        EXPECT_EQ(Codes(), c.expected) << c.name;
        ExpectContiguous();
        EXPECT_EQ(track->runCodeTerrain, c.start + c.front) << c.name << ": the position moves on by one each time";
    }
}

TEST_F(StreamingTest, SetLoopingBackToAnAlternativeStillOnTheTrackTakesAnotherInstance) {
    // F is replaced by the A at position 0; when the set loops round, that A
    // is still on the track and must not be pulled from under the runner.
    AddTemplate({"F", 10, {"A"}, 100});
    BuildPool({{"A", "B", "C", "D", "E", "F"}});
    MakeTrack({0});
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 10;
    // First A leaves and E is laid, then B leaves and F is replaced by the free A, then C leaves
    // and the set wraps to position 0. Its A is in use, so the free B is laid there. The position
    // still becomes 1, as if A itself had been placed.
    RunUntil([&] { return track->runCodeTerrain == 1; });
    ASSERT_EQ(track->runCodeTerrain, 1);
    EXPECT_EQ(Codes(), (Strings{"D", "E", "A", "B"}));
    // Four shown segments confirm that no instance fills two places of the row.
    EXPECT_EQ(ShownCount(0), 4);
    ExpectContiguous();
    EXPECT_FALSE(warnings.empty());
}

TEST_F(StreamingTest, DrawnAlternativeIsOneOfTheNamedCodesAndNeverATrackSegment) {
    AddTemplate({"B", 10, {"X", "Y"}, 50});
    // X at 5 and 8 and Y at 6 all lie outside the window of B, which covers 1 to 4, so each draw
    // for a replacement can succeed.
    BuildPool({{"A", "B", "C", "D", "E", "X", "Y", "F", "X"}});
    MakeTrack({0});
    int replaced = 0, kept = 0;
    for (int round = 0; round < 200; ++round) {
        track->ResetTerrain();
        const std::string second = Codes()[1];
        ASSERT_TRUE(second == "B" || second == "X" || second == "Y") << second;
        (second == "B" ? kept : replaced)++;
        // A replacement laid in one round has to be hidden by the next reset as well; one left
        // visible would raise this count.
        EXPECT_EQ(ShownCount(0), 4);
    }
    // Half of the draws replace it: both outcomes must turn up.
    EXPECT_GT(replaced, 50);
    EXPECT_GT(kept, 50);
}

TEST_F(StreamingTest, StoredCodesReplayTheSameTrackInAFreshProgram) {
    // Both programs get the same templates and pool and differ in the seed alone, so an equal row
    // has to come from the stored codes and not from repeated random draws.
    auto build = [&](uint64_t seed) {
        NewEngine(seed, true);
        AddTemplate({"B", 7, {"X", "Y"}, 50});
        AddTemplate({"C", 12, {"Y"}, 50});
        AddTemplate({"E", 9, {"X"}, 50});
        AddTemplate({"X", 5});
        AddTemplate({"Y", 14});
        BuildPool({{"A", "B", "C", "D", "E", "B", "C", "X", "Y", "E", "Y", "X"}});
        MakeTrack({0});
        MakeHero(0.5f);
    };
    build(11);
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 7;
    // At 0.105 a frame this carries the row about 18.2 back, so the stored point differs from the
    // starting one and is tested as well.
    Frames(173);
    Modules::statusGame = StatusGame::over;
    Modules::UpdateIndexRunTerrain();
    const Strings codesBefore = Codes();

    const std::vector<float> zBefore = Zs();
    // The case only means something when the run ended on replaced segments.
    ASSERT_TRUE(Modules::listCodeTerrain.find('X') != std::string::npos ||
                Modules::listCodeTerrain.find('Y') != std::string::npos)
        << Modules::listCodeTerrain;

    // A new program (another seed) loads the profile and lays the track.
    build(99);
    // These values are loaded after the new engine is built and before ResetTerrain, which needs
    // them together: the set, the entry to start from, where its centre lies, and the codes to
    // repeat.
    Modules::indexTypeTerrain = Modules::IntParseFast(SaveLoadData::LoadData("SaveIndexTypeTerrain", true));
    Modules::indexRunTerrain = Modules::IntParseFast(SaveLoadData::LoadData("SaveIndexRunTerrain", true));
    Modules::pointRunTerrain = ProfileFormat::ParseThousandths(SaveLoadData::LoadData("SavePointRunTerrain", true));
    Modules::listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);
    track->ResetTerrain();
    EXPECT_EQ(Codes(), codesBefore);
    const std::vector<float> zAfter = Zs();
    ASSERT_EQ(zAfter.size(), zBefore.size());
    // The point is stored in thousandths, so positions agree only to that precision.
    for (size_t k = 0; k < zAfter.size(); ++k) EXPECT_NEAR(zAfter[k], zBefore[k], 1e-3f) << k;
    // The track uses up its own copy of the codes while laying. Any left over would decide later
    // segments that should be drawn.
    EXPECT_TRUE(track->listCodeTerrain.empty()) << "every stored code is used up";
}

TEST_F(StreamingTest, ReplayedCodeThatIsNoAlternativeLeavesTheSegmentAsItIs) {
    AddTemplate({"B", 10, {"X"}, 100});
    BuildPool({{"A", "B", "C", "D", "E", "F", "X"}});
    MakeTrack({0});
    Modules::listCodeTerrain = "A;B;C";
    track->ResetTerrain();
    // B is kept although its chance is 100: the stored code says B; the
    // fourth segment, past the stored codes, is drawn afresh.
    EXPECT_EQ(Codes(), (Strings{"A", "B", "C", "D"}));
    // X is an alternative of B, so here the stored code replaces the segment, without any draw.
    Modules::listCodeTerrain = "A;X;C;D";
    track->ResetTerrain();
    EXPECT_EQ(Codes(), (Strings{"A", "X", "C", "D"}));
}

TEST_F(StreamingTest, TutorialCyclesOverTheFirstSegmentsAndScoresNothing) {
    BuildPool({{"A", "B", "C", "D", "E", "F", "G", "H"}});
    MakeTrack({0});
    Modules::gameGuide = "YES";
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 10;
    Strings placed;
    // The cycle is as long as the row, so the code placed is that of the segment that has just
    // left. "D" is at the back after the reset and is not counted.
    RunUntil([&] {
        if (Codes().back() != (placed.empty() ? "D" : placed.back())) placed.push_back(Codes().back());
        return placed.size() >= 6;
    });
    EXPECT_EQ(placed, (Strings{"A", "B", "C", "D", "A", "B"}));
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
}

TEST_F(StreamingTest, ScoreFollowsTheDistanceAndTheMultiplier) {
    BuildPool({{"A", "B", "C", "D", "E", "F"}});
    MakeTrack({0});
    track->ResetTerrain();
    GameObject* hud = world().CreateObject("TextScore");
    Modules::textScorePlay = hud->AddComponent<Label>();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 4;
    Modules::xPointPlayer = 3;
    track->pointBySpeed = 2;
    float travelled = 0;
    for (int i = 0; i < 50; ++i) {
        // Distance is measured on the last segment. The row moves 3 in all, so nothing is recycled
        // and the last segment stays the same.
        const float before = Zs().back();
        engine->Frame(0.02);
        travelled += before - Zs().back();
    }
    EXPECT_NEAR(travelled, 0.75f * 4 * 1.0f, 1e-3f);
    EXPECT_NEAR(Modules::scorePlayer, travelled * 2 * 3, 1e-3f);
    // 3 travelled x 2 per unit x multiplier 3 gives 18.
    EXPECT_EQ(Modules::textScorePlay.Get()->text, "0000018");

    // No label: the score still counts.
    world().Destroy(hud);
    // One more frame adds 0.06 x 6 = 0.36, far more than the rounding error, so the comparison
    // shows that the score has really grown.
    engine->Frame(0.02);
    EXPECT_GT(Modules::scorePlayer, travelled * 6);
}

// 2.5 goes down to 2 and 3.5 up to 4, while 999999.5 goes up to the even 1000000. Seven digits are
// a minimum width, so 12345678 is written in full. It is also below 2^24, so a float holds it
// exactly.
TEST(ScoreLabel, PadsToSevenDigitsAndRoundsHalvesToEven) {
    const struct {
        float score;
        const char* text;
    } cases[] = {
        {0, "0000000"},         {5, "0000005"},          {123, "0000123"},       {0.49f, "0000000"},
        {2.5f, "0000002"},      {3.5f, "0000004"},       {999999.5f, "1000000"}, {1234567.6f, "1234568"},
        {12345678, "12345678"}, {9999999.0f, "9999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatScoreLabel(c.score), c.text) << c.score;
}

}  // namespace
}  // namespace td::test
