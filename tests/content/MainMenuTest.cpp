// The main page's menu side in the built scene: what it shares through the
// record, the menu buttons that wait for their pages, the back key, the
// counters' "+N", the run's progress panels and the captions after a
// language change.
#include <string>

#include "MainSceneFixture.h"
#include "core/Links.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"
#include "ui/RunSupport.h"

namespace td::test {
namespace {

// Checks the main page against a freshly built scene, driven with real taps, key presses and
// stepped frames. Each test sets up shared state in Modules, Links or the page's own fields, lets
// the page react through ResetGame, a tap or elapsed time, and then reads back objects, labels and
// dialogs. SetUp builds the scene before the test body, so changes to Modules belong after it,
// because Build puts the record back to its defaults. Values that a run reads at its start are set
// before Play, which returns once the status is play.
class MainMenuTest : public MainSceneTest {
protected:
    void SetUp() override { Build(); }
    // The "+N" labels shown under a holder now.
    std::string Gains(ObjectHandle holder) {
        std::string out;
        GameObject* h = holder.Get();
        // A missing holder gives a text of its own, so that a check for "" cannot pass merely
        // because the holder is gone.
        if (!h) return "no holder";
        for (int i = 0; i < h->transform().childCount(); ++i) {
            GameObject* c = h->transform().GetChild(i)->gameObject();
            // A destroyed label can still hang under its holder; counting it would report a gain
            // that has already ended. Labels alive together are joined, so two of them read like
            // "+3+4".
            if (c->IsDestroyed()) continue;
            if (Transform* t = c->transform().Find("TextXPoint")) out += t->gameObject()->GetComponent<Label>()->text;
        }
        return out;
    }
};

// ---------------------------------------------------------------- registrations

TEST_F(MainMenuTest, ThePageSharesItsHudAndPanelsThroughTheRecord) {
    PageMainGame* page = Page();
    ASSERT_NE(page, nullptr);
    struct Shared {
        const char* name;
        GameObject* page;
        GameObject* record;
    };
    const Shared shared[] = {
        {"containMainGame", page->containMainGame.Get(), Modules::containMainGame.Get()},
        {"textCoinPlay", page->textCoinPlay.object.Get(), Modules::textCoinPlay.object.Get()},
        {"textScorePlay", page->textScorePlay.object.Get(), Modules::textScorePlay.object.Get()},
        {"textXPointPlay", page->textXPointPlay.object.Get(), Modules::textXPointPlay.object.Get()},
        {"textHighScore", page->textHighScore.object.Get(), Modules::textHighScore.object.Get()},
        {"panelHighScoreNow", page->panelHighScoreNow.Get(), Modules::panelHighScoreNow.Get()},
        {"panelGameGuide", page->panelGameGuide.Get(), Modules::panelGameGuide.Get()},
        {"panelMissions", page->panelMissions.Get(), Modules::panelMissions.Get()},
        {"panelChallenge", page->panelChallenge.Get(), Modules::panelChallenge.Get()},
        {"containEffectAddPoint", page->containEffectAddPoint.Get(), Modules::containEffectAddPoint.Get()},
        {"panelEffectAddPoint", page->panelEffectAddPoint.Get(), Modules::panelEffectAddPoint.Get()},
        {"mesSaveMeBox", page->mesSaveMeBox.Get(), Modules::mesSaveMeBox.Get()},
        {"mesNotEnoughKey", page->mesNotEnoughKey.Get(), Modules::mesNotEnoughKey.Get()},
        {"bonusFirstBox", page->bonusFirstBox.Get(), Modules::bonusFirstBox.Get()},
    };
    for (const Shared& s : shared) {
        // Checked apart from the comparison below, since two empty handles would be equal and
        // pass.
        EXPECT_NE(s.record, nullptr) << s.name;
        EXPECT_EQ(s.page, s.record) << s.name;
    }
    // The dialogs the scene registered elsewhere are the page's too.
    EXPECT_EQ(page->mesSetting.Get(), RunDialogs::mesSetting.Get());
    EXPECT_EQ(page->mesPauseGame.Get(), RunDialogs::mesPauseGame.Get());
}

TEST_F(MainMenuTest, AnEmptyPageFieldLeavesTheRecordAlone) {
    PageMainGame* page = Page();
    GameObject* score = Modules::textScorePlay.object.Get();
    ASSERT_NE(score, nullptr);
    // An empty reference stands for a page with no such label. Registering again must skip it
    // rather than overwrite the record's valid object with nothing.
    page->textScorePlay = LabelRef{};
    page->RegisterInModules();
    EXPECT_EQ(Modules::textScorePlay.object.Get(), score);
}

// ---------------------------------------------------------------- menu buttons

TEST_F(MainMenuTest, PageButtonsWaitForTheirPagesAndThenOpenThem) {
    GameObject* ranking = Find("ButtonRanking");
    ASSERT_NE(ranking, nullptr);
    // The pages and dialogs the scene has: their buttons show.
    for (const char* name :
         {"ButtonHero", "ButtonMissions", "ButtonChallenge", "ButtonDailyGift", "ButtonSpinGift", "ButtonOnline"}) {
        GameObject* b = Find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->activeSelf()) << name << " has its page";
    }
    if (Modules::containAchievement.Get()) GTEST_SKIP() << "the rankings page is in the scene";
    EXPECT_FALSE(ranking->activeSelf());

    // A rankings page arrives: the next menu shows its button, which leaves
    // the main page for it and starts it.
    GameObject* rankings = engine->world().CreateObject("ContainAchievement");
    // Hidden before the page learns of it, so the check inside the start callback proves that the
    // button's click showed it.
    rankings->SetActive(false);
    Page()->containAchievement = rankings;
    Modules::containAchievement = rankings;
    int starts = 0;
    // The callback holds references to locals of this test, so it may run only while the test body
    // does.
    Links::startAchievementPage = [&] {
        ++starts;
        EXPECT_TRUE(rankings->activeSelf()) << "shown before it starts";
    };
    Page()->ResetGame();
    Frames(1);
    ASSERT_TRUE(ranking->activeInHierarchy());
    for (int i = 0; i < 10; ++i) Frames(1);
    TapObject(ranking);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    // A tap on the screen can also start a run, as Play does at the centre; the button has to keep
    // this one to itself.
    EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the tap did not also play";
}

// ---------------------------------------------------------------- back key

struct BackCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    StatusGame status;  // where the back key is pressed
    bool clockStopped;
    bool dialogOpen;    // a run dialog already shown
    bool settingsOpen;  // expected afterwards
    bool pauseOpen;
};

// Takes the built scene from MainMenuTest and one row of the table from the parameter interface;
// each row gets a scene of its own.
class BackKeyTest : public MainMenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, OpensWhatTheStatusCallsForAndNothingOverADialog) {
    const BackCase& c = GetParam();
    Modules::gameGuide = "NO";
    if (c.status == StatusGame::play) {
        Play();
    } else if (c.status == StatusGame::start) {
        // The centre of the default 540 by 960 screen. Play is not used here because it would run
        // on past the intro to the run itself.
        Tap({270, 480});
        ASSERT_TRUE(RunUntil(StatusGame::start, 3));
    }
    if (c.dialogOpen) run::SetActive(Modules::bonusFirstBox, true);
    // Stopped only after the wanted status is reached, because the intro and the run need a moving
    // clock to get there.
    if (c.clockStopped) Time::SetTimeScale(0);
    BackKey();
    // Both dialogs are checked in every case, so opening the wrong one fails as surely as opening
    // none.
    EXPECT_EQ(run::IsActive(RunDialogs::mesSetting), c.settingsOpen);
    EXPECT_EQ(run::IsActive(RunDialogs::mesPauseGame), c.pauseOpen);
}

// Each row reads: name, status, clock stopped, dialog open, then settings and pause expected.
// RunPauses, for example, presses back in a run with the clock going and no dialog, and expects
// only the pause dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeyTest,
    ::testing::Values(BackCase{"MenuOpensSettings", StatusGame::menu, false, false, true, false},
                      BackCase{"RunPauses", StatusGame::play, false, false, false, true},
                      BackCase{"IntroDoesNothing", StatusGame::start, false, false, false, false},
                      BackCase{"StoppedClockIgnored", StatusGame::menu, true, false, false, false},
                      BackCase{"OpenDialogIgnoredInMenu", StatusGame::menu, false, true, false, false},
                      BackCase{"OpenDialogIgnoredInRun", StatusGame::play, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, BackKeyDoesNothingDuringADuelRun) {
    Modules::gameGuide = "NO";
    Play();
    // Set after Play, so the run begins as an ordinary one and only the back key meets the duel
    // flag.
    Modules::startViewOnline = true;
    BackKey();
    EXPECT_FALSE(run::IsActive(RunDialogs::mesPauseGame));
    // A pause could stop the clock without showing its dialog, so the clock is checked too.
    EXPECT_EQ(Time::timeScale(), 1);
}

// ---------------------------------------------------------------- counters

TEST_F(MainMenuTest, CountersShowGainsAsPlusNThenTakeTheNewTotal) {
    PageMainGame* page = Page();
    // The first check after the start shows the whole totals as gains.
    Seconds(PageMainGame::kCounterCheckSeconds + 0.05);
    EXPECT_EQ(Gains(page->parentSkis), "+" + std::to_string(Modules::totalSkis));
    EXPECT_EQ(Gains(page->parentKey), "+" + std::to_string(Modules::totalKey));
    Seconds(0.5);
    EXPECT_EQ(Gains(page->parentKey), "") << "the +N is short-lived";

    // A gain: "+3", and the number follows a moment later.
    const int before = Modules::totalKey;
    Modules::totalKey += 3;
    // Where the page stands between two checks is not known here, so frames are stepped until the
    // label appears, at most 200 of them, or about 3.3 seconds. Stopping on that very frame lets
    // the next lines catch the number still unchanged.
    for (int i = 0; i < 200 && Gains(page->parentKey).empty(); ++i) Frames(1);
    EXPECT_EQ(Gains(page->parentKey), "+3");
    EXPECT_EQ(page->textKey->text, std::to_string(before)) << "not yet";
    Seconds(PageMainGame::kCounterEffectSeconds + 0.05);
    EXPECT_EQ(page->textKey->text, std::to_string(before + 3));
    EXPECT_EQ(Gains(page->parentSkis), "") << "an unchanged total shows nothing";

    // A drop is written without a "+N".
    Modules::totalSkis -= 2;
    // The longest wait: a whole check period if a check has just passed, then the effect's delay,
    // and six frames to spare.
    Seconds(PageMainGame::kCounterCheckSeconds + PageMainGame::kCounterEffectSeconds + 0.1);
    EXPECT_EQ(page->textSkis->text, std::to_string(Modules::totalSkis));
    // The remembered value must follow a drop as well, or a later gain would be measured from the
    // old, higher total.
    EXPECT_EQ(page->oldValueSkis, Modules::totalSkis);
}

TEST_F(MainMenuTest, CountersWaitForTheMenuDuringARun) {
    Modules::gameGuide = "NO";
    Seconds(PageMainGame::kCounterCheckSeconds + 0.5);  // the first check is done
    Play();
    const int shown = Page()->oldValueKeys;
    Modules::totalKey += 4;
    // Two full periods, so at least one check would have fallen due during the run.
    Seconds(2 * PageMainGame::kCounterCheckSeconds + 0.1);
    EXPECT_EQ(Gains(Page()->parentKey), "");
    // With the old value kept, the difference of 4 is still there to be shown later.
    EXPECT_EQ(Page()->oldValueKeys, shown) << "the gain waits for the menu";
}

// ---------------------------------------------------------------- progress panels

TEST_F(MainMenuTest, ChallengePanelHidesAfterTwoSecondsWhileTheMissionPanelStays) {
    Modules::gameGuide = "NO";
    Modules::dataMissionsUse = "mission in progress";
    Modules::dataChallengeUse = "challenge in progress";
    int missionRefreshes = 0, challengeRefreshes = 0;
    // Counting the calls shows that starting the run refreshes each panel's values exactly once.
    Links::updateValueMissions = [&] { ++missionRefreshes; };
    Links::updateValueChallenge = [&] { ++challengeRefreshes; };
    Play();
    EXPECT_EQ(missionRefreshes, 1);
    EXPECT_EQ(challengeRefreshes, 1);
    EXPECT_TRUE(run::IsActive(Modules::panelMissions));
    EXPECT_TRUE(run::IsActive(Modules::panelChallenge));
    // Looks 0.2 seconds before the limit, and the next step 0.2 seconds after it; with a limit of
    // 2 seconds that is at 1.8 and 2.2.
    Seconds(PageMainGame::kChallengePanelSeconds - 0.2);
    EXPECT_TRUE(run::IsActive(Modules::panelChallenge));
    Seconds(0.4);
    EXPECT_FALSE(run::IsActive(Modules::panelChallenge));
    EXPECT_TRUE(run::IsActive(Modules::panelMissions));
}

TEST_F(MainMenuTest, NoProgressPanelsWithoutAMissionOrChallengeOrInTheTutorial) {
    struct Case {
        const char* guide;
        const char* mission;
    };
    for (Case c : {Case{"NO", ""}, Case{"YES", "mission in progress"}}) {
        // A new scene and profile for each case, so nothing from the first run reaches the second.
        Build();
        Modules::gameGuide = c.guide;
        Modules::dataMissionsUse = c.mission;
        Play();
        EXPECT_FALSE(run::IsActive(Modules::panelMissions)) << c.guide;
        EXPECT_FALSE(run::IsActive(Modules::panelChallenge)) << c.guide;
    }
}

// ---------------------------------------------------------------- captions

TEST_F(MainMenuTest, ALanguageChangeRelabelsTheMenu) {
    PageMainGame* page = Page();
    const std::string english = page->textTapToPlay->text;
    ASSERT_FALSE(english.empty());
    int other = -1;
    for (int i = 0; i < AllLanguages::kCount && other < 0; ++i) {
        // LanguageText looks up the caption by this index, so each candidate has to be set before
        // asking. If language 0 has the same caption and language 1 another, the loop ends with 1.
        Modules::indexLanguage = i;
        if (run::LanguageText("menuTapToPlay") != english) other = i;
    }
    ASSERT_GE(other, 0) << "a language with another caption";
    Modules::indexLanguage = other;
    // Changing the index alone does not redraw the labels; the page does that through this link,
    // which must be set before it is called.
    ASSERT_TRUE(Links::refreshMainPage);
    Links::refreshMainPage();
    EXPECT_EQ(page->textTapToPlay->text, run::LanguageText("menuTapToPlay"));
    // The font has to change along with the text, taken from the same language index. The cast is
    // sound because a negative index has already ended the test.
    EXPECT_EQ(page->textTapToPlay->font, AllLanguages::listFontLangA[static_cast<size_t>(other)]);
}

}  // namespace
}  // namespace td::test
