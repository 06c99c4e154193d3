// The run's effects in the real main scene: what a player sees and hears
// when a coin shows and is taken, a second chance starts, a board breaks,
// a flight speeds up, the screen cracks, and the runner is lifted onto the
// bonus road and dropped back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MainSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "world/HighItemsController.h"
#include "world/PlayParticle.h"

namespace td {
namespace {

// Reads how often a clip has started so far, or 0 for a clip the map does not hold yet. Starts
// made while the scene opens or the run warms up count too, so the tests take a reading before the
// event and compare the difference.
long long Starts(const std::string& clip) {
    const auto& starts = AudioClipStarts();
    const auto it = starts.find(clip);
    return it == starts.end() ? 0 : it->second;
}

// False covers a dead handle, a missing ParticleSystem, a stopped one and one under an inactive
// parent alike. A check for false therefore proves little unless the object is known to exist.
bool Playing(ObjectHandle h) {
    GameObject* o = h.Get();
    auto* ps = o ? o->GetComponent<ParticleSystem>() : nullptr;
    return ps && ps->isPlaying() && o->activeInHierarchy();
}

bool Shown(ObjectHandle h) { return h.Get() && h->activeInHierarchy(); }

class RunEffectsTest : public test::MainSceneTest {
protected:
    void SetUp() override {
        NewProfile();
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        OpenScene(480, 800);
        Frames(1);
    }
    HighItemsController* Pool() { return HighItemsController::Main(); }
};

TEST_F(RunEffectsTest, TakenCoinsSoundWithAClimbingPitchAndBurst) {
    Play(10);
    HighItemsController* pool = Pool();
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(pool->listParEatCoins.empty());
    const long long before = Starts("EatCoin");
    const float start = Modules::pitchCoin;
    // A streak of coins, a fifth of a second apart.
    float highest = 0;
    for (int i = 0; i < 5; ++i) {
        pool->PlayEffectEatCoins(Modules::mainCharacter->transform().position());
        highest = std::max(highest, Modules::pitchCoin);
        Frames(12);
    }
    EXPECT_EQ(Starts("EatCoin") - before, 5);
    // The pitch is read twelve frames after the fifth coin, so the raise has to outlast the gap
    // between two coins.
    EXPECT_NE(Modules::pitchCoin, start);
    EXPECT_GT(Modules::pitchCoin, Modules::minPitchCoin) << "each coin of a streak sounds higher";
    int bursting = 0;
    for (ObjectHandle h : pool->listParEatCoins)
        if (auto* p = h->GetComponent<PlayParticle>(); p && p->IsPlay()) ++bursting;
    // One burst is enough: the five coins are spread over 60 frames, and the earlier bursts may
    // have ended by now.
    EXPECT_GE(bursting, 1);

    // Another pick-up has its own sound and burst.
    const long long items = Starts("EatItem");
    pool->PlayEffectEatItems(Modules::mainCharacter->transform().position());
    // No frame runs between the call and this reading, so the clip has to start inside
    // PlayEffectEatItems itself.
    EXPECT_EQ(Starts("EatItem") - items, 1);
}

TEST_F(RunEffectsTest, CoinsSparkleAsTheyComeIntoSight) {
    Play(10);
    HighItemsController* pool = Pool();
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(pool->listParCoins.empty());
    bool sparkled = false;
    for (int f = 0; f < 600 && !sparkled; ++f) {
        Frames(1);
        // Looked at after every frame and accumulated, since a sparkle may be over before the next
        // coin comes into sight.
        for (ObjectHandle h : pool->listParCoins) sparkled |= Playing(h);
    }
    EXPECT_TRUE(sparkled) << "no coin sparkled in ten seconds of running";
}

struct ParticleCase {
    const char* name;
    std::function<void(HeroController&)> happen;
    // A pointer, because the cases are built when the tests are registered, before SetUp opens a
    // scene. The test body follows it after Play(10), when the handle has been filled.
    ObjectHandle* field;  // the record's reference
    const char* sound;  // the clip that goes with it, or nullptr
};

class RunParticles : public RunEffectsTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(RunParticles, PlayWhenTheirMomentComes) {
    const ParticleCase& c = GetParam();
    Play(10);
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ObjectHandle h = *c.field;
    ASSERT_NE(h.Get(), nullptr);
    // Quiet beforehand, so that the play seen later can be put down to the event.
    EXPECT_FALSE(Playing(h));
    // The guard matters: building a std::string from a null pointer is undefined.
    const long long before = c.sound ? Starts(c.sound) : 0;
    c.happen(*hero);
    Frames(2);
    EXPECT_TRUE(Playing(h));
    GameObject* o = h.Get();
    auto* ps = o->GetComponent<ParticleSystem>();
    EXPECT_GT(ps->particleCount(), 0) << "something to see";
    if (c.sound) {
        EXPECT_EQ(Starts(c.sound) - before, 1);
    }
}

// The last argument turns each case's name into the test's suffix, as in
// Moments/RunParticles.PlayWhenTheirMomentComes/SecondChance, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Moments, RunParticles,
    ::testing::Values(
        ParticleCase{"SecondChance",
                     [](HeroController&) {
                         Modules::totalKey = 10;
                         // A failed ASSERT leaves only this lambda; the test body still goes on to
                         // its particle checks.
                         ASSERT_TRUE(Modules::HandleReborn());
                     },
                     &Modules::parReborn, "ParReborn"},
        ParticleCase{"BoardBreaks", [](HeroController& h) { h.RebornSkis(); }, &Modules::parSkisCollider,
                     "ParColSkis"},
        ParticleCase{"JetPack", [](HeroController& h) { h.RunFunctionItem(TypeItems::jetpack, 0, false); },
                     &Modules::parSpeedFly, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunEffectsTest, TheStreaksStopWhenTheFlightEnds) {
    Play(10);
    Hero()->CreateEffectItemFly(1);
    Frames(2);
    // Without this, the zero count at the end would also pass if no streaks had ever started.
    ASSERT_TRUE(Playing(Modules::parSpeedFly));
    Hero()->RemoveEffectItemFly();
    Frames(60);
    // Counts live particles instead of asking Playing, which can turn false while streaks already
    // emitted are still in view.
    EXPECT_EQ(Modules::parSpeedFly->GetComponent<ParticleSystem>()->particleCount(), 0);
}

TEST_F(RunEffectsTest, ACrashCracksTheScreenWithAPicture) {
    Play(10);
    GameObject* glass = Modules::panelCrackGlass.Get();
    ASSERT_NE(glass, nullptr);
    EXPECT_FALSE(glass->activeInHierarchy());
    const long long before = Starts("BrokenGlass");
    Hero()->ShowPanelCrack();
    EXPECT_TRUE(glass->activeInHierarchy());
    ASSERT_NE(glass->GetComponent<Image>(), nullptr);
    EXPECT_NE(glass->GetComponent<Image>()->sprite, nullptr);
    EXPECT_EQ(Starts("BrokenGlass") - before, 1);
}

TEST_F(RunEffectsTest, TheBonusRoadIsCoveredWhileTheRunnerIsLiftedAndHasItsOwnMusic) {
    Play(10);
    EXPECT_TRUE(Shown(Modules::panelFakeCity)) << "the distant city stands behind the normal scenery";
    const long long music = Starts("RoadBonus");
    Hero()->RunFunctionItem(TypeItems::roadBonus, 0, false);
    bool covered = false;
    // Ends on the frame the music starts, or after 600 frames, in which case the count below
    // fails.
    for (int f = 0; f < 60 * 10 && Starts("RoadBonus") == music; ++f) {
        Frames(1);
        covered |= Shown(Modules::panelBGEffectBonus);
    }
    EXPECT_TRUE(covered);
    EXPECT_EQ(Starts("RoadBonus") - music, 1) << "the road's music starts once the runner is on it";
    // The cover lifts by itself and the road is run.
    Seconds(2);
    EXPECT_FALSE(Shown(Modules::panelBGEffectBonus));
    // Shown is also false for a dead handle; the check at the start of the test showed that the
    // city was there to be hidden.
    EXPECT_FALSE(Shown(Modules::panelFakeCity)) << "no city on the road in the sky";
    EXPECT_TRUE(RunUntil(StatusGame::play, 10)) << "the runner lands on the road and runs";
}

}  // namespace
}  // namespace td
