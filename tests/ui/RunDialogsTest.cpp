// The run's pause dialog with its count-down, the home button's banking, the
// settings dialog (every change applied and saved at once, kept across a
// restart), the back key over the dialogs and the rate prompt's rules, on
// the main scene as the front doors build it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/MainSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageSetting.h"
#include "ui/RunDialogs.h"
#include "ui/UpdateCountTime.h"
#include "world/TerrainController.h"

namespace td {
namespace {

// Drives the dialogs through the real main scene with taps, back key presses and passing time.
// SetUp makes the profile once; a later Start restarts on that same profile, which is how the
// tests see what was really saved.
class RunDialogsTest : public test::MainSceneTest {
protected:
    // A start of the program on a new profile.
    void SetUp() override {
        NewProfile();
        Start();
    }
    void Start() { Restart(480, 800); }
    void PlayRun() {
        // Set before each run and not once in SetUp, so it holds however often the test has
        // restarted.
        Modules::gameGuide = "NO";
        Play(10);
        Seconds(0.5);
    }
    // Looks at the box's own active flag, not at its parents. A handle with no object counts as
    // not shown.
    static bool Shown(ObjectHandle h) { return h.Get() && h->activeSelf(); }
    static float TrackZ() {
        // The first shown terrain piece stands for the whole track. With no track the result is 0,
        // so a test that expects standing still should also check, as the pause test does, that
        // the value changes later.
        const TerrainController* track = TerrainController::Main();
        return track && !track->listShowTerrain.empty() ? track->listShowTerrain.front()->transform().position().z
                                                        : 0.0f;
    }
};

// The pause card as it opens over a run: the pause sign on its top edge,
// the title in the player's language under it, the resume button the
// largest control, and nothing on it overlapping or off the screen.
TEST_F(RunDialogsTest, ThePauseCardShowsThePauseSignOverItsTitleAndItsButtonsApart) {
    PlayRun();
    BackKey();
    Seconds(0.6);  // the card has popped in
    ASSERT_TRUE(Shown(RunDialogs::mesPauseGame));
    GameObject* box = RunDialogs::mesPauseGame.Get();
    // A missing part is reported by name and gives an empty rectangle, so the remaining checks
    // still run. A part that is found must carry a UIRect.
    auto rectOf = [box](const char* name) {
        Transform* t = box->transform().FindDeep(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject()->GetComponent<UIRect>()->ScreenBounds() : Rect2{};
    };
    const Rect2 badge = rectOf("PauseBadge"), title = rectOf("TextSetting"), resume = rectOf("ButtonResume"),
                home = rectOf("ButtonHome"), share = rectOf("ButShareVideo");
    EXPECT_TRUE(box->transform().FindDeep("PauseBadge")->gameObject()->activeInHierarchy());
    // Screen y grows upward here, so "over" means that the lower edge of one lies above the upper
    // edge of the other. The 1 allows an overlap of less than one pixel.
    EXPECT_GT(badge.min.y, title.max.y - 1) << "the pause sign stands over the title";
    EXPECT_GT(title.min.y, resume.max.y - 1) << "the title over the resume button";
    EXPECT_GT(resume.min.y, std::max(home.max.y, share.max.y) - 1) << "resume over the other buttons";
    EXPECT_GT(resume.width() * resume.height(), home.width() * home.height()) << "resume is the largest control";
    EXPECT_LT(home.max.x, share.min.x + 1) << "home and share apart";
    // The size comes from the running engine, so the bounds check still fits if Start opens
    // another resolution.
    const float w = static_cast<float>(engine->input().screenWidth());
    const float h = static_cast<float>(engine->input().screenHeight());
    for (const Rect2& r : {badge, title, resume, home, share})
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w && r.max.y <= h) << "off the screen";
    Label* text = box->transform().FindDeep("TextSetting")->gameObject()->GetComponent<Label>();
    EXPECT_EQ(text->text, AllLanguages::Text("playSetting", Modules::indexLanguage));
}

TEST_F(RunDialogsTest, PauseFreezesTrackPhysicsAndDelayedCallsUntilTheCountDownEnds) {
    PlayRun();
    int probe = 0;
    // Due after 0.3 s, much less than the 2 s spent paused below, so a delayed call that ignored
    // the pause would be caught.
    Page()->Invoke("Probe", 0.3f, [&probe] { ++probe; });

    BackKey();  // the back key in a run pauses
    ASSERT_TRUE(Shown(RunDialogs::mesPauseGame));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "pausing keeps the status";

    // Everything is read once the pause has taken hold; a value read before the back key could
    // still have moved on legitimately.
    const float z = TrackZ();
    const float score = Modules::scorePlayer;
    // Counts the physics steps taken. It shows that physics stopped altogether, which a runner who
    // merely stands still would not.
    const long long steps = engine->clock().fixedSteps;
    const Vec3 runner = Modules::mainCharacter->transform().position();
    Seconds(2);
    EXPECT_EQ(TrackZ(), z);
    EXPECT_EQ(Modules::scorePlayer, score);
    EXPECT_EQ(engine->clock().fixedSteps, steps);
    EXPECT_EQ(Modules::mainCharacter->transform().position(), runner);
    EXPECT_EQ(probe, 0);

    TapOn("ButtonResume", RunDialogs::mesPauseGame.Get());
    ASSERT_TRUE(Shown(RunDialogs::mesCountTime));
    Seconds(0.5);
    EXPECT_FALSE(Shown(RunDialogs::mesPauseGame)) << "the pause dialog has closed";
    // The box also holds the prefab the numbers are copied from, and a number that has ended may
    // still be listed as destroyed. Both are skipped, so "none" means that no count is running.
    const auto shownNumber = [] {
        GameObject* count = RunDialogs::mesCountTime.Get();
        for (int i = 0; i < count->transform().childCount(); ++i) {
            GameObject* c = count->transform().GetChild(i)->gameObject();
            if (c->GetComponent<UpdateCountTime>() && !c->IsPrefab() && !c->IsDestroyed())
                return c->GetComponent<Label>()->text;
        }
        return std::string("none");
    };
    // The checks fall near the middle of each number: about 0.5 s after the tap it is 3, at 1.5 s
    // it is 2, at 2.5 s it is 1, and by 3.1 s the count is over.
    EXPECT_EQ(shownNumber(), "3");
    Seconds(1);
    EXPECT_EQ(shownNumber(), "2");
    Seconds(1);
    EXPECT_EQ(shownNumber(), "1");
    // The numbers advance while the time scale is 0, so the count-down must run on unscaled time.
    // On scaled time it would never end.
    EXPECT_EQ(Time::timeScale(), 0) << "still stopped during the count-down";
    EXPECT_EQ(TrackZ(), z);
    EXPECT_EQ(probe, 0);

    Seconds(0.6);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(RunDialogs::mesCountTime));
    EXPECT_EQ(shownNumber(), "none") << "the number destroyed itself";
    // Half a second is longer than the probe's whole delay of 0.3 s, so it is due by now however
    // little of it had passed before the pause.
    Seconds(0.5);
    EXPECT_EQ(probe, 1) << "the delayed call ran once the clock went on";
    EXPECT_NE(TrackZ(), z);
    EXPECT_GT(Modules::scorePlayer, score);
    EXPECT_GT(engine->clock().fixedSteps, steps);
}

TEST_F(RunDialogsTest, ASecondResumeDuringTheCountDownStartsNoSecondCount) {
    PlayRun();
    ASSERT_TRUE(RunDialogs::ButtonPauseGameClick());
    Frames(20);
    auto* pause = RunDialogs::mesPauseGame->GetComponent<MessagePauseGame>();
    // Two calls with no frame between them, so the second arrives before the dialog has had a
    // frame in which to close.
    pause->ButtonCloseClick();
    pause->ButtonCloseClick();
    Frames(2);
    int numbers = 0;
    const Transform& count = RunDialogs::mesCountTime->transform();
    for (int i = 0; i < count.childCount(); ++i) {
        const GameObject* c = count.GetChild(i)->gameObject();
        // Adds 1 for each running number. The prefab sits in the same box and would otherwise be
        // counted too.
        numbers += c->GetComponent<UpdateCountTime>() && !c->IsPrefab();
    }
    EXPECT_EQ(numbers, 1);
}

TEST_F(RunDialogsTest, NoPauseDuringADuelOrOutsideARun) {
    EXPECT_FALSE(RunDialogs::ButtonPauseGameClick()) << "menu";
    PlayRun();
    // The flag alone stands for a duel here; no opponent is needed. The button's function and the
    // back key are both tried, since each is a way to pause.
    Modules::startViewOnline = true;
    EXPECT_FALSE(RunDialogs::ButtonPauseGameClick());
    BackKey();
    EXPECT_FALSE(Shown(RunDialogs::mesPauseGame));
    // A refused pause must not leave the clock stopped either.
    EXPECT_EQ(Time::timeScale(), 1);
}

// Both ways out of a run that did not crash bank it the same: coins added,
// a better score kept as the best, both stored, and the menu back without
// the high-score page.
TEST_F(RunDialogsTest, LeavingARunBanksCoinsAndBestScore) {
    // The run ends with a score of at least 5000, so a best of 100 is beaten and one of 900000 is
    // not.
    const struct {
        const char* name;
        bool duelResult;
        float best;
        bool newBest;
    } cases[] = {
        {"home, new best", false, 100, true},
        {"home, below best", false, 900000, false},
        {"duel result, new best", true, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set and saved again for each case, because the case before has banked its own coins and
        // score in the same profile.
        Modules::totalCoin = 40;
        Modules::totalScore = c.best;
        Modules::SaveCoin();
        Modules::SaveScore();
        PlayRun();
        // Given directly, so that no coins have to be collected. The run is still going and may
        // add to both, hence the lower bounds further down.
        Modules::coinPlayer = 37;
        Modules::scorePlayer = 5000;
        if (c.duelResult) {
            // This way out has no pause dialog: the status is set by hand and the result box is
            // opened directly.
            Modules::statusGame = StatusGame::stop;  // a won duel: the runner stands for the result
            RunDialogs::ShowResultOnline();
            Frames(20);
        } else {
            BackKey();
            ASSERT_TRUE(Shown(RunDialogs::mesPauseGame));
            Frames(20);
        }
        // The run stands still now: what it holds is what must be banked.
        const int coins = Modules::coinPlayer;
        const float scored = Modules::scorePlayer;
        EXPECT_GE(coins, 37);
        EXPECT_GE(scored, 5000);
        if (c.duelResult) {
            TapOn("ButtonOkay", Modules::resultOnlineBox.Get());
            EXPECT_FALSE(Shown(Modules::resultOnlineBox));
        } else {
            TapOn("ButtonHome", RunDialogs::mesPauseGame.Get());
            EXPECT_FALSE(Shown(RunDialogs::mesPauseGame));
        }
        const float best = c.newBest ? scored : c.best;
        // Home was tapped while the pause held the clock at 0, so leaving the run has to start it
        // again.
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_TRUE(Page()->containUIMenu->activeSelf());
        EXPECT_FALSE(Shown(Modules::containHighScore)) << "no high-score page";
        EXPECT_FALSE(Modules::autoTapPlay);
        // The coins are added to the 40 held before: a run that ends with 37 leaves 77.
        EXPECT_EQ(Modules::totalCoin, 40 + coins);
        EXPECT_EQ(Modules::totalScore, best);

        Start();  // what was banked is in the store (the best as a whole number)
        EXPECT_EQ(Modules::totalCoin, 40 + coins);
        // A score with a fraction loses it in the store: a best of 5012.4 comes back as 5012. That
        // is why the check before the restart compares with the exact value and this one with the
        // rounded value.
        EXPECT_EQ(Modules::totalScore, std::nearbyint(best));
    }
}

// ---------------------------------------------------------------- settings

class SettingsTest : public RunDialogsTest {
protected:
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    void OpenSettings() {
        BackKey();  // the back key in the menu opens the settings
        ASSERT_TRUE(Shown(RunDialogs::mesSetting));
        Frames(20);
    }
    // Looked up on each call, so after a Start it gives the new scene's dialog. A pointer kept
    // from before a restart must not be used.
    MessageSetting* Setting() { return RunDialogs::mesSetting->GetComponent<MessageSetting>(); }
    void TapValue(const char* row) {
        // The rows each have a child called "Value", so the row is found first and the tap is
        // limited to it.
        GameObject* r = Find(row, RunDialogs::mesSetting.Get());
        ASSERT_NE(r, nullptr) << row;
        TapOn("Value", r);
    }
    static std::string TextOf(const LabelRef& l) { return l.Get() ? l->text : "missing"; }
};

TEST_F(SettingsTest, EachToggleIsAppliedSavedAtOnceAndKeptAfterARestart) {
    OpenSettings();
    // The fields are static and the labels are pointers to members, so the table can be used again
    // after the restart, when the dialog is a different object.
    const struct {
        const char* row;
        int* field;
        int after;
        LabelRef MessageSetting::*label;
        const char* shown;
    } cases[] = {
        {"RowVolumeBG", &Modules::volumeBackground, 0, &MessageSetting::valueVolumeBG, "Off"},
        {"RowVolumeAT", &Modules::volumeAction, 0, &MessageSetting::valueVolumeAT, "Off"},
        {"RowReducedEffect", &Modules::reducedEffect, 2, &MessageSetting::valueReducedEffect, "Low"},
        {"RowCountryEnemy", &Modules::countryEnemy, 0, &MessageSetting::valueCountryEnemy, "Friend"},
        {"RowCurvedWorld", &Modules::curvedWorld, 0, &MessageSetting::valueCurvedWorld, "Off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row is tapped once, so the values expected here are one step away from a new
        // profile's defaults.
        TapValue(c.row);
        EXPECT_EQ(*c.field, c.after);
        EXPECT_EQ(TextOf(Setting()->*c.label), c.shown);
    }
    // Applied: the music loop is silent, the world flat.
    auto* music = Page()->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume, 0);
    EXPECT_FALSE(Setting()->curvedWorld->activeSelf());
    // The bend is read after two frames, so a change that reaches the render settings during an
    // update has arrived.
    Frames(2);
    EXPECT_EQ(RenderSettings::Current().bend.xBend, 0);
    EXPECT_EQ(RenderSettings::Current().bend.yBend, 0);

    Start();
    // Checked before the dialog is opened again, so the values must come from the program start
    // and not from the dialog.
    for (const auto& c : cases) EXPECT_EQ(*c.field, c.after) << c.row;
    OpenSettings();
    for (const auto& c : cases) EXPECT_EQ(TextOf(Setting()->*c.label), c.shown) << c.row;
    EXPECT_FALSE(Setting()->curvedWorld->activeSelf()) << "the stored look from the first frame";
}

TEST_F(SettingsTest, MusicOffSilencesTheLoopAndOnRestartsItFromTheTop) {
    auto* music = Page()->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    // The loop has to be well past its beginning, or a restart from the top could not be told from
    // simply playing on.
    Seconds(1.5);
    ASSERT_GT(music->time(), 1.0f);
    OpenSettings();
    // Called directly, as is the second click, so no frames of a tap lie between the change and
    // the checks.
    Setting()->ButtonVolumeBGClick();
    EXPECT_EQ(music->volume, 0);
    Seconds(0.5);
    Setting()->ButtonVolumeBGClick();
    EXPECT_EQ(music->volume, 1);
    // Music that had only been muted would now stand at about 2 s or more; a position under 0.1 s
    // shows that it was started again.
    EXPECT_LT(music->time(), 0.1f);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SettingsTest, EffectsLevelStepsHighLowMediumAndBack) {
    OpenSettings();
    const char* shown[] = {"Low", "Medium", "High"};
    // The stored numbers do not follow the order of the steps: 0 is High, 2 is Low and 1 is
    // Medium. From the default 0 the taps give 2, 1 and 0 again.
    const int levels[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        TapValue("RowReducedEffect");
        EXPECT_EQ(Modules::reducedEffect, levels[i]);
        EXPECT_EQ(TextOf(Setting()->valueReducedEffect), shown[i]);
    }
}

TEST_F(SettingsTest, SensitivitySliderStoresRoundedPercentAndMovesTheSwipeThresholds) {
    OpenSettings();
    Slider* slider = Setting()->sliderSensitivity.Get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f) << "the default 60";
    // The threshold before the sensitivity is applied. The expected values are worked out from it,
    // so they do not depend on its size.
    const float origin = Page()->originSwipeDistX;
    const struct {
        float slider;
        int stored;
    } cases[] = {{0.604f, 60}, {1.0f, 100}, {0.0f, 0}, {0.257f, 26}};
    // The slider position times 100 is rounded: 0.257 gives 26. The threshold then shifts by a
    // fifth of the distance from 50, also rounded: 100 gives -10, 0 gives +10, and 26 gives 24 / 5
    // = 4.8, so +5.
    for (const auto& c : cases) {
        slider->SetValue(c.slider);
        EXPECT_EQ(Modules::valueSensitivity, c.stored) << c.slider;
        // Higher sensitivity, shorter swipes.
        EXPECT_FLOAT_EQ(Page()->minSwipeDistX, origin + std::round((50 - c.stored) / 5.0f)) << c.slider;
    }
    // The loop ended on 26. After the restart the slider must stand at 0.6, the saved whole
    // percent, and not at the raw 0.604.
    slider->SetValue(0.604f);
    Start();
    EXPECT_EQ(Modules::valueSensitivity, 60);
    OpenSettings();
    EXPECT_FLOAT_EQ(Setting()->sliderSensitivity->value(), 0.6f);
}

TEST_F(SettingsTest, PrivacyPolicyOpensTheConfiguredAddressAndQuitAsksTheFrontDoorToStop) {
    OpenSettings();
    TapOn("ButtonPrivacyPolicy", RunDialogs::mesSetting.Get());
    // The cast is unchecked, so the browser service in these tests has to be a LogBrowser. It
    // keeps the number of opened addresses and the last one.
    auto& browser = static_cast<LogBrowser&>(Services::WebBrowser());
    EXPECT_EQ(browser.openCount(), 1);
    EXPECT_EQ(browser.lastOpened(), SettingLinks::privacyPolicy);
    // Opening the policy must not ask for the stop, so the request seen next comes from the quit
    // button.
    EXPECT_FALSE(engine->quitRequested());
    TapOn("ButtonQuitGame", RunDialogs::mesSetting.Get());
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SettingsTest, ALanguageChangeRelabelsTheOpenDialog) {
    OpenSettings();
    // A copy of the text, since the label itself is about to change.
    const std::string before = TextOf(Setting()->textTitle);
    TapValue("RowLanguage");
    GameObject* list = MessageListLanguage::sceneBox.Get();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->activeSelf());
    const int german = AllLanguages::IndexOfCode("DE");
    // A code that is not in the list would give a negative index, which must not go on to
    // ChangeLanguage.
    ASSERT_GE(german, 0);
    list->GetComponent<MessageListLanguage>()->ChangeLanguage(german);
    EXPECT_TRUE(Shown(RunDialogs::mesSetting));
    EXPECT_NE(TextOf(Setting()->textTitle), before);
    EXPECT_EQ(TextOf(Setting()->valueLanguage), "DE");
}

// The back key closes whichever dialog is open, and the same press does not
// reach the page (which would open another one).
TEST_F(RunDialogsTest, BackKeyClosesTheOpenDialog) {
    // The boxes are given as functions because each case restarts the scene: the handle has to be
    // read after that and after the dialog was opened.
    const struct {
        const char* name;
        bool inRun;
        std::function<void()> open;
        std::function<ObjectHandle()> box;
    } cases[] = {
        {"settings", false, [] { RunDialogs::ButtonSettingClick(); }, [] { return RunDialogs::mesSetting; }},
        {"rate", false, [] { RunDialogs::ButtonRateClick(); }, [] { return PageMainGame::Main()->rateBox; }},
        {"pause", true, [] { RunDialogs::ButtonPauseGameClick(); }, [] { return RunDialogs::mesPauseGame; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (c.inRun) PlayRun();
        c.open();
        Frames(20);
        ASSERT_TRUE(Shown(c.box()));
        BackKey();
        Frames(20);
        EXPECT_FALSE(Shown(c.box()));
        // If the press also reached the page, the menu would open the settings and a run would
        // open the pause dialog, so all three boxes are checked in each case.
        EXPECT_FALSE(Shown(RunDialogs::mesSetting) || Shown(RunDialogs::mesPauseGame) || Shown(Page()->rateBox))
            << "nothing opened in its place";
    }
}

// ---------------------------------------------------------------- rate prompt

TEST_F(RunDialogsTest, RatePromptIsOfferedAfterTheThirdStartUntilRated) {
    const struct {
        const char* name;
        int starts;
        int rated;
        bool settingsOpen;
        bool offered;
    } cases[] = {
        {"third start", 3, 0, false, true},
        {"second start", 2, 0, false, false},
        {"already rated", 5, 1, false, false},
        {"another dialog open", 3, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of starts and the rated mark are set directly, so the rule can be tried
        // without restarting the program.
        Modules::totalUseGame = c.starts;
        Modules::clickRate = c.rated;
        Page()->ResetGame();  // the menu reset schedules the offer
        // Opened after the offer is scheduled but before it is due, so the offer has to look for
        // open dialogs when it fires.
        if (c.settingsOpen) RunDialogs::ButtonSettingClick();
        Seconds(1.2);
        EXPECT_EQ(Shown(Page()->rateBox), c.offered);
        // The cases share one scene. Without this, the box offered in the first case would still
        // be up when the second expects none.
        Page()->rateBox->SetActive(false);
        RunDialogs::mesSetting->SetActive(false);
    }
}

TEST_F(RunDialogsTest, RatingOpensTheStoreAndIsRememberedForGood) {
    RunDialogs::ButtonRateClick();
    Frames(20);
    auto& browser = static_cast<LogBrowser&>(Services::WebBrowser());
    TapOn("ButtonClose", Page()->rateBox.Get());
    // Both ways out of the box are tried in turn: the close button must leave the mark at 0 and
    // open nothing, so that the offer can return.
    EXPECT_EQ(Modules::clickRate, 0) << "closing is not rating";
    EXPECT_EQ(browser.openCount(), 0);
    Frames(20);
    EXPECT_FALSE(Shown(Page()->rateBox));

    RunDialogs::ButtonRateClick();
    Frames(20);
    TapOn("ButtonRate", Page()->rateBox.Get());
    EXPECT_EQ(browser.lastOpened(), SettingLinks::storePage);
    EXPECT_EQ(Modules::clickRate, 1);
    Frames(20);
    EXPECT_FALSE(Shown(Page()->rateBox));

    Start();
    EXPECT_EQ(Modules::clickRate, 1);
    // Well past the third start, so only the rated mark read back from the store can hold the
    // offer back.
    Modules::totalUseGame = 9;
    Page()->ResetGame();
    Seconds(1.2);
    EXPECT_FALSE(Shown(Page()->rateBox));
}

}  // namespace
}  // namespace td
