// The demo scene's game and HUD on the headless engine: the pause button and
// the back key stop the clock, a press on the button is the interface's
// while a swipe elsewhere moves the runner, coins of the runner's lane are
// taken once each with the climbing coin sound, and the HUD keeps its shape
// on any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoGame.h"
#include "app/DemoScene.h"
#include "core/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace td {
namespace {

// One demo session on a virtual screen.
struct DemoSession {
    // Declared ahead of `ui`, so the engine is built before the UISystem that is handed it and
    // destroyed after it.
    Engine engine;
    std::unique_ptr<UISystem> ui;
    DemoGame* game = nullptr;

    // Modules go back to their defaults first, so nothing an earlier session changed reaches this
    // one, and the screen has its size before the scene is built on it. The closing Frame()
    // matters to tests that read bounds straight after construction, such as the HUD layout test.
    DemoSession(int width, int height) {
        Modules::ResetToDefaults();
        engine.input().SetScreenSize(width, height);
        AudioSystem::Install(engine);
        ui = std::make_unique<UISystem>(engine);
        BuildDemoScene(engine);
        game = DemoGame::Find(engine.world());
        Frame();
    }
    ~DemoSession() {
        // The interface goes first, while the engine it was constructed with is still alive;
        // `engine` itself is destroyed only after this body ends. The resets then clear shared
        // state for the next test.
        ui.reset();
        Modules::ResetToDefaults();
        RenderSettings::Reset();
    }

    void Frame() { engine.Frame(1.0 / 60.0); }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product a hair under a
        // whole number loses no frame: Run(0.5) gives 30.5, hence 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // An empty handle or an object without a UIRect gives a default Rect2 instead of a crash, so a
    // missing element shows up as a failed comparison in the test.
    Rect2 Bounds(const ObjectHandle& h) {
        const UIRect* r = h ? h->GetComponent<UIRect>() : nullptr;
        return r ? r->ScreenBounds() : Rect2{};
    }
    Rect2 Bounds(const std::string& name) {
        GameObject* o = engine.world().Find(name);
        // ASSERT_NE would not compile here, since it can only be used in a function returning
        // void. After a failure the null object goes on to the other overload, which answers with
        // Rect2{}.
        EXPECT_NE(o, nullptr) << name;
        return Bounds(ObjectHandle(o));
    }
    Vec2 PauseButtonCentre() { return Bounds(game->pauseButton.object).center(); }

    void Tap(Vec2 p) {
        // Press and lift are both queued ahead of a single frame, so the engine has to see a whole
        // tap within that one frame.
        engine.input().QueuePointer(0, TouchPhase::Began, p);
        engine.input().QueuePointer(0, TouchPhase::Ended, p);
        Frame();
    }
    // Down, a few moves to from + delta, up: one step a frame like a finger.
    void Swipe(Vec2 from, Vec2 delta, bool* overUIWhileDown = nullptr) {
        engine.input().QueuePointer(0, TouchPhase::Began, from);
        Frame();
        // Asked after the frame that took the press and before any move, so the answer belongs to
        // the spot where the finger went down.
        if (overUIWhileDown) *overUIWhileDown = ui->IsPointerOverUI(0);
        for (int i = 1; i <= 4; ++i) {
            // The float divisor gives even steps; i / 4 in integers would stay 0 until the last
            // one. A delta of -150 goes through -37.5, -75, -112.5 and -150.
            engine.input().QueuePointer(0, TouchPhase::Moved, from + delta * (i / 4.0f));
            Frame();
        }
        engine.input().QueuePointer(0, TouchPhase::Ended, from + delta);
        Frame();
    }
    void BackKey() {
        engine.input().QueueKey(Key::Back);
        Frame();
    }
    // Pool sources sounding the clip now.
    int Playing(const AudioClipRef& clip) const {
        // Counted over the whole source pool rather than one known source, because a one-shot
        // sound may land on any of them. Entries whose reference is empty are skipped.
        int n = 0;
        for (const auto& ref : Modules::audioSource)
            if (AudioSource* s = ref.Get(); s && s->isPlaying() && s->clip == clip) ++n;
        return n;
    }
    AudioSource* Music() const { return game->music ? game->music->GetComponent<AudioSource>() : nullptr; }
};

TEST(DemoGameTest, PauseButtonAndBackKeyStopTheClockAndShowPaused) {
    DemoSession s(540, 960);
    ASSERT_NE(s.game, nullptr);
    ASSERT_NE(s.Music(), nullptr);
    EXPECT_TRUE(s.Music()->isPlaying()) << "the music bed starts with the scene";
    EXPECT_TRUE(s.Music()->loop);
    ASSERT_TRUE(s.game->pausedPanel);
    EXPECT_FALSE(s.game->pausedPanel->activeSelf());

    struct Step {
        const char* what;
        bool button;  // the pause button, else the back key
        bool paused;  // afterwards
    };
    // The rows run in one session and each starts from the state the row before left, so their
    // order is part of the test: every row must flip `paused`.
    const Step steps[] = {
        {"the button pauses", true, true},    {"the button again resumes", true, false},
        {"the back key pauses", false, true}, {"the back key resumes", false, false},
        {"the back key pauses", false, true}, {"and the button resumes", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s.Run(0.5);  // the last click has played out
        // With no click left sounding, the count after the press can only come from this row. On
        // rows that begin paused this also needs clicks to run out while timeScale is 0.
        ASSERT_EQ(s.Playing(Modules::audioButton), 0);
        if (step.button)
            s.Tap(s.PauseButtonCentre());
        else
            s.BackKey();
        EXPECT_EQ(s.game->paused(), step.paused);
        EXPECT_EQ(s.engine.clock().timeScale, step.paused ? 0.0f : 1.0f);
        EXPECT_EQ(s.game->pausedPanel->activeSelf(), step.paused);
        EXPECT_EQ(s.Music()->isPaused(), step.paused);
        // Every button plays the click, paused or not; the back key is no button.
        EXPECT_EQ(s.Playing(Modules::audioButton), step.button ? 1 : 0);

        // Paused, the run stands still; running, it goes on.
        const double distance = s.game->distance;
        // Both values are taken after the press has had its frame, so movement from that frame is
        // not charged to the pause.
        const int coins = s.game->coins;
        s.Run(1.0);
        if (step.paused) {
            // Compared exactly: a paused run may not add even a tiny step to the distance.
            EXPECT_EQ(s.game->distance, distance);
            EXPECT_EQ(s.game->coins, coins);
        } else {
            EXPECT_GT(s.game->distance, distance);
        }
    }
}

TEST(DemoGameTest, APressOnThePauseButtonIsTheInterfacesASwipeElsewhereTheRunners) {
    DemoSession s(540, 960);
    const Vec2 button = s.PauseButtonCentre();
    const Vec2 counter = s.Bounds("CoinCounter").center();
    // Screen coordinates have y up, so this is the middle column of the 540 wide screen, 300 up
    // from the bottom edge and clear of the HUD at the top.
    const Vec2 lowerMiddle{270, 300};
    struct Case {
        const char* what;
        Vec2 from, delta;
        bool overUI;
        int lane;
    };
    const Case cases[] = {
        {"a left swipe in the lower middle", lowerMiddle, {-150, 0}, false, 0},
        {"a right swipe", lowerMiddle, {150, 0}, false, 2},
        {"a swipe that starts on the pause button", button, {-150, 0}, true, 1},
        {"the counters are no buttons and let a swipe through", counter, {150, 0}, false, 2},
        {"a short drag is no swipe", lowerMiddle, {-20, 0}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lane is set directly so that each case starts in the middle whatever the last one
        // did; the half second after it gives the runner time to slide back there.
        s.game->lane = 1;
        s.Run(0.5);
        bool overUI = false;
        s.Swipe(c.from, c.delta, &overUI);
        EXPECT_EQ(overUI, c.overUI);
        EXPECT_EQ(s.game->lane, c.lane);
        // Leaving the button before the lift is no click.
        EXPECT_FALSE(s.game->paused());
        s.Run(0.5);
        // Lanes 0, 1 and 2 stand at -laneWidth, 0 and +laneWidth, so the middle lane is x = 0.
        EXPECT_NEAR(s.game->runnerX(), (c.lane - 1) * s.game->laneWidth, 1e-4f) << "the runner reaches its lane";
    }
}

TEST(DemoGameTest, ASwipeUpHopsAndTheRunnerLandsAgain) {
    DemoSession s(540, 960);
    s.Swipe({270, 300}, {0, 150});
    float highest = 0;
    // Sixty frames are one second, in which the hop must both rise and end. The peak is gathered
    // frame by frame because the final height says nothing of it.
    for (int i = 0; i < 60; ++i) {
        s.Frame();
        highest = std::max(highest, s.game->runner->transform().position().y);
    }
    EXPECT_GT(highest, 0.5f);
    // Exact on purpose: landing must put the runner back on 0, not merely close to it.
    EXPECT_EQ(s.game->runner->transform().position().y, 0.0f);
    EXPECT_EQ(s.game->lane, 1);
}

TEST(DemoGameTest, CoinsOfTheRunnersLaneAreTakenOnceEachWithAClimbingPitch) {
    DemoSession s(540, 960);
    const AudioClipRef coinClip = s.game->coinClip;
    ASSERT_NE(coinClip, nullptr);
    std::vector<float> pitches;
    int last = s.game->coins;
    // Three seconds, stepped one frame at a time, so that each coin is noticed in the very frame
    // that starts its sound.
    for (int i = 0; i < 3 * 60; ++i) {
        s.Frame();
        if (s.game->coins == last) continue;
        ASSERT_EQ(s.game->coins, last + 1) << "one coin at a time";
        last = s.game->coins;
        // A time of 0 singles out the source started in this frame; sounds of earlier coins may
        // still be playing but have moved on. One pitch per coin keeps `pitches` as long as the
        // coin count, which also needs the session to begin with no coins.
        for (const auto& ref : Modules::audioSource)
            if (AudioSource* src = ref.Get(); src && src->isPlaying() && src->clip == coinClip && src->time() == 0)
                pitches.push_back(src->pitch);
        ASSERT_EQ(pitches.size(), static_cast<size_t>(last)) << "each coin starts its own sound";
    }
    ASSERT_GE(s.game->coins, 3) << "the first stretch has coins in the middle lane";
    EXPECT_EQ(s.game->coinLabel->text, std::to_string(s.game->coins));
    EXPECT_EQ(pitches.front(), Modules::minPitchCoin);
    for (size_t i = 1; i < pitches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(pitches[i], Modules::maxPitchCoin);
        // Equal neighbours are allowed only at the ceiling: the pitch must rise strictly until it
        // reaches maxPitchCoin and may then stay there.
        EXPECT_TRUE(pitches[i] > pitches[i - 1] || pitches[i] == Modules::maxPitchCoin) << "the pitch climbs";
    }

    // Exactly the coins taken are gone, and all of them were in the runner's lane.
    int hidden = 0, shown = 0;
    // Only direct children of root objects are looked at, so coins have to sit exactly one level
    // down to be counted.
    for (GameObject* root : s.engine.world().RootObjects()) {
        Transform& t = root->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject* c = t.GetChild(i)->gameObject();
            if (c->name() != "Coin") continue;
            if (c->activeSelf()) {
                ++shown;
            } else {
                ++hidden;
                // The runner's present x can stand for where each coin was taken, because this
                // test never changes lanes.
                EXPECT_NEAR(c->transform().position().x, s.game->runnerX(), s.game->coinReach);
            }
        }
    }
    EXPECT_EQ(hidden, s.game->coins);
    EXPECT_GT(shown, 0) << "coins of the other lanes stay";
}

TEST(DemoGameTest, ScoreLabelShowsTheDistanceInSevenDigits) {
    // Short scores are padded with zeros (42 becomes 0000042), longer ones keep all their digits
    // (12345678 stays eight long), and negative ones show as zero.
    const std::pair<int, const char*> cases[] = {
        {0, "0000000"}, {42, "0000042"}, {1234567, "1234567"}, {12345678, "12345678"}, {-3, "0000000"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(FormatScore(score), text) << score;

    DemoSession s(540, 960);
    s.Run(2.0);
    EXPECT_EQ(s.game->scoreLabel->text, FormatScore(s.game->score()));
    EXPECT_GT(s.game->score(), 0);
}

TEST(DemoHudLayoutTest, KeepsItsShapeOnEveryWindow) {
    // The shapes at the reference size, to compare every other window with.
    std::vector<Rect2> reference;
    const char* names[] = {"CoinCounter", "KeyCounter", "ScorePanel", "PauseButton"};
    {
        DemoSession s(480, 800);
        for (const char* n : names) reference.push_back(s.Bounds(n));
    }
    const std::pair<int, int> windows[] = {{540, 960}, {960, 540}, {1080, 2400}, {768, 1024}, {320, 480}, {1920, 1080}};
    for (const auto& [w, h] : windows) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        DemoSession s(w, h);
        // The tighter side decides: 960x540 gives min(2.0, 0.675) = 0.675, and 1080x2400 gives
        // min(2.25, 3.0) = 2.25.
        const float scale = std::min(w / 480.0f, h / 800.0f);
        std::vector<Rect2> got;
        for (size_t i = 0; i < std::size(names); ++i) {
            SCOPED_TRACE(names[i]);
            const Rect2 r = s.Bounds(names[i]);
            got.push_back(r);
            // No stretching: every panel is its reference shape, scaled evenly.
            EXPECT_NEAR(r.width(), reference[i].width() * scale, 0.01f * w);
            EXPECT_NEAR(r.height(), reference[i].height() * scale, 0.01f * h);
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w && r.max.y <= h) << "on the screen";
            // Every one hangs from the top edge at its scaled margin.
            EXPECT_NEAR(h - r.max.y, (800 - reference[i].max.y) * scale, 0.5f);
        }
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t j = i + 1; j < got.size(); ++j)
                EXPECT_TRUE(got[i].Intersect(got[j]).IsEmpty()) << names[i] << " overlaps " << names[j];
        // The fixed indices follow the order of `names`: 0 is the coin counter, 2 the score panel,
        // 3 the pause button. Reordering that array means changing these too.
        const Rect2 pause = got[3];
        EXPECT_NEAR(pause.width(), pause.height(), 0.5f);
        EXPECT_NEAR(w - pause.max.x, (480 - reference[3].max.x) * scale, 0.5f) << "in the top right corner";
        EXPECT_NEAR(got[0].min.x, reference[0].min.x * scale, 0.5f) << "counters at the left edge";
        EXPECT_NEAR(got[2].center().x, w * 0.5f, 0.5f) << "the score in the middle";
        // Windows that shrink the HUD are let off: 960x540 at 0.675 and 320x480 at 0.6.
        if (scale >= 1) {
            EXPECT_GE(pause.width(), 48) << "a finger-sized target";
        }
    }
}

}  // namespace
}  // namespace td
