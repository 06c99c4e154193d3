// The pet and the boss in the main scene as the front doors build it: the
// pet a profile owns hovers over the runner for the whole run, the boss
// comes in on the runner's timer and fires, a shot that reaches the runner
// ends the run with no second chance, and a lane change takes the runner
// out of its line.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/input/Gestures.h"
#include "engine/render/MeshRenderer.h"
#include "runner/GunShooterControl.h"
#include "runner/ProjectileFire.h"
#include "ui/PageConstructHero.h"

namespace td {
namespace {

class FlyersTest : public test::MainSceneTest {
protected:
    // A returning player (the guide done, keys enough for a second chance)
    // with the pet of that code, at a phone's size.
    void Open(const std::string& petCode = "0") {
        NewProfile();
        Modules::gameGuide = "NO";
        Modules::totalKey = 20;
        Modules::codePetUse = petCode;
        OpenScene(540, 960);
        Frames(1);
    }
    GestureSynth finger;  // swipes as a finger makes them, a step a frame

    // One frame, the finger's next step first.
    void Step() {
        finger.Step(engine->input(), kFrame);
        engine->Frame(kFrame);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) Step();
    }
    static GameObject* Pet() { return Modules::petFlyGame.Get(); }
    static GameObject* Boss() { return Modules::bossFlyGame.Get(); }
    // The shots in flight.
    std::vector<GameObject*> Shots() {
        std::vector<GameObject*> out;
        for (GameObject* root : engine->world().RootObjects())
            if (root->activeInHierarchy() && root->GetComponent<ProjectileFire>()) out.push_back(root);
        return out;
    }
    // Frames until a shot is in flight; false after `seconds` without one.
    bool UntilAShotFlies(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (!Shots().empty()) return true;
            Step();
        }
        return !Shots().empty();
    }
    // The run under way with the boss due after `seconds` of play: the
    // runner's boss period is a tuning value of its template, shortened
    // here so that the boss comes before the first obstacle does.
    void PlayWithBossDueIn(float seconds) {
        Play();
        ASSERT_NE(Hero(), nullptr);
        Hero()->MaxTimerBoss = seconds;
    }
    bool SaveMeShown() const {
        GameObject* box = Modules::mesSaveMeBox.Get();
        return box && box->activeInHierarchy();
    }
    bool ResultPageShown() const {
        for (ObjectHandle h : {Modules::containHighScore, Modules::containAchievement, Modules::containOpenBox})
            if (GameObject* o = h.Get(); o && o->activeInHierarchy()) return true;
        return false;
    }
};

TEST_F(FlyersTest, ThePetOfTheProfileHoversAboveAndBehindTheRunner) {
    struct Case {
        const char* code;
        const char* pet;
    };
    for (const Case c : {Case{"0", "Pet_0"}, Case{"3", "Pet_3"}}) {
        SCOPED_TRACE(c.code);
        Open(c.code);
        ASSERT_NE(Pet(), nullptr) << "the menu shows the pet already";
        EXPECT_EQ(Pet()->name(), c.pet);
        Play();
        // Up from where the menu showed it to its place over the runner
        // during the intro, then drifting about it (the 10-minute autoplay
        // run shows it there run after run).
        for (int i = 0; i < 12; ++i) {
            Run(0.1);
            ASSERT_EQ(Modules::statusGame, StatusGame::play) << i;
            ASSERT_NE(Pet(), nullptr);
            const Vec3 d = Pet()->transform().position() - Modules::mainCharacter.Get()->transform().position();
            EXPECT_NEAR(d.x, 0, 1.0f) << i;
            EXPECT_GE(d.y, 4.0f) << i;
            EXPECT_LE(d.y, 8.0f) << i;
            EXPECT_NEAR(d.z, -2.6f, 0.3f) << i;
        }
        EXPECT_EQ(Pet()->name(), c.pet) << "the same pet the whole run";
        CloseEngine();
        test::ResetGameState();
    }
}

TEST_F(FlyersTest, EveryPetHasAShapeOfItsOwn) {
    Open();
    ASSERT_GE(Modules::listPetFlyUse.size(), 4u);
    // The mesh pieces a pet is made of, by size: no two pets alike.
    std::set<std::vector<size_t>> shapes;
    for (ObjectHandle h : Modules::listPetFlyUse) {
        GameObject* pet = h.Get();
        ASSERT_NE(pet, nullptr);
        std::vector<MeshRenderer*> parts;
        pet->GetComponentsInChildren<MeshRenderer>(parts, true);
        std::vector<size_t> shape;
        for (MeshRenderer* r : parts) shape.push_back(r->mesh ? r->mesh->vertexCount() : 0);
        EXPECT_FALSE(shape.empty()) << pet->name();
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), Modules::listPetFlyUse.size());
}

TEST_F(FlyersTest, TheCharactersPageListsEachPetByItsOwnEntry) {
    Open();
    const std::vector<CatalogueEntry> pets = PageConstructHero::Pets();
    ASSERT_EQ(pets.size(), Modules::listPetFlyUse.size());
    std::set<int> prices;
    for (size_t i = 0; i < pets.size(); ++i) {
        EXPECT_EQ(pets[i].code, std::to_string(i)) << "a pet's code is its place in the list";
        prices.insert(pets[i].cost);
    }
    EXPECT_EQ(pets.front().cost, 0) << "every player's first pet";
    EXPECT_EQ(prices.size(), pets.size()) << "each pet has a price of its own";
}

TEST_F(FlyersTest, TheBossComesAheadOnItsTimerFiresForItsVolleyAndLeaves) {
    Open();
    PlayWithBossDueIn(0.5f);
    Run(0.4);
    EXPECT_EQ(Boss(), nullptr) << "not before its time";
    Run(8 * kFrame);
    ASSERT_NE(Boss(), nullptr);
    const Vec3 d = Boss()->transform().position() - Modules::mainCharacter.Get()->transform().position();
    EXPECT_NEAR(d.x, 0, 0.5f);
    EXPECT_NEAR(d.y, 2, 0.5f);
    EXPECT_NEAR(d.z, 20, 2.5f);
    EXPECT_GE(Hero()->MaxTimerBoss, 260);
    EXPECT_LE(Hero()->MaxTimerBoss, 560);
    EXPECT_LT(Hero()->timerSetPosBoss, 0.2f) << "the timer starts again";
    const int before = GunShooterControl::shotsFired;
    ASSERT_TRUE(UntilAShotFlies(1.0));
    // Shots fly at the runner, along its lane.
    GameObject* shot = Shots().front();
    const float z0 = shot->transform().position().z;
    Run(6 * kFrame);
    EXPECT_LT(shot->transform().position().z, z0 - 2.0f) << "toward the runner";
    EXPECT_NEAR(shot->transform().position().x, Boss()->transform().position().x, 1.0f);
    // Out of the way so the volley plays out: it fires for 2.5 s, then goes.
    finger.Swipe(SwipeDirection::Left);
    Run(2.5);
    EXPECT_EQ(Boss(), nullptr) << "gone after its volley";
    EXPECT_GE(GunShooterControl::shotsFired - before, 3);
}

TEST_F(FlyersTest, AShotThatReachesTheRunnerEndsTheRunWithNoSecondChance) {
    Open();
    PlayWithBossDueIn(0.5f);
    const long long coinsBefore = Modules::totalCoin;
    const auto crashes = [] {
        const auto it = AudioClipStarts().find("ColliderDie");
        return it == AudioClipStarts().end() ? 0LL : it->second;
    };
    const long long heardBefore = crashes();
    ASSERT_TRUE(UntilAShotFlies(2.0));
    // The runner stays in its lane.
    for (double t = 0; t < 1.5 && Modules::statusGame == StatusGame::play; t += kFrame) Step();
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(ProjectileFire::hits, 1);
    Step();
    EXPECT_EQ(crashes() - heardBefore, 1) << "the hit is heard, once";
    EXPECT_EQ(Boss(), nullptr) << "the boss goes with its shot";
    EXPECT_EQ(Modules::totalCoin, coinsBefore + Modules::coinPlayer) << "the run is banked at once";
    EXPECT_TRUE(ResultPageShown());
    // Keys enough, but no offer comes, however long the player waits.
    for (int i = 0; i < 5 * 60; ++i) {
        Step();
        ASSERT_FALSE(SaveMeShown()) << "frame " << i;
    }
    EXPECT_TRUE(ResultPageShown());
    EXPECT_TRUE(Shots().empty()) << "shots left in the air go with the run";
}

TEST_F(FlyersTest, ALaneChangeTakesTheRunnerOutOfTheShotsLine) {
    for (SwipeDirection way : {SwipeDirection::Left, SwipeDirection::Right}) {
        SCOPED_TRACE(way == SwipeDirection::Left ? "left" : "right");
        Open();
        PlayWithBossDueIn(0.5f);
        ASSERT_TRUE(UntilAShotFlies(2.0));
        GameObject* first = Shots().front();
        const ObjectHandle shot = first;
        finger.Swipe(way);
        // The shot flies past and runs out; the run goes on.
        for (double t = 0; t < 1.0 && shot.Get(); t += kFrame) {
            Step();
            ASSERT_EQ(Modules::statusGame, StatusGame::play) << "at " << t;
        }
        EXPECT_EQ(shot.Get(), nullptr) << "its life ended";
        EXPECT_EQ(ProjectileFire::hits, 0);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        CloseEngine();
        test::ResetGameState();
    }
}

}  // namespace
}  // namespace td
