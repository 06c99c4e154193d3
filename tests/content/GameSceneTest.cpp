// The main scene as the front doors build it: the menu stands at once, a tap
// away from any button plays the menu's move and the intro, the HUD counts,
// and the dump holds the runner, the track and the record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "MainSceneFixture.h"
#include "engine/ui/Label.h"
#include "ui/MessageSaveMe.h"
#include "world/TerrainController.h"

namespace td {
namespace {

class GameSceneTest : public test::MainSceneTest {
protected:
    // A new profile and the scene at a phone's size, before its first frame.
    void SetUp() override {
        NewProfile();
        OpenScene(480, 800);
    }
};

TEST_F(GameSceneTest, MenuStandsBeforeTheFirstFrame) {
    PageMainGame* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    ASSERT_NE(TerrainController::Main(), nullptr);
    EXPECT_FALSE(TerrainController::Main()->listShowTerrain.empty());
    EXPECT_TRUE(Modules::mesSaveMeBox.Get() && Modules::mesNotEnoughKey.Get() && Modules::bonusFirstBox.Get());
    EXPECT_NE(Modules::audioButton, nullptr);
}

TEST_F(GameSceneTest, TapAwayFromButtonsPlaysTheMoveThenTheIntroThenTheRun) {
    Tap({240, 400});
    EXPECT_FALSE(Page()->containUIMenu->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the camera's move comes first";
    ASSERT_TRUE(RunUntil(StatusGame::start, 3));
    const float intro = Page()->timeAniStart;
    EXPECT_GT(intro, 0) << "the character has an intro clip";
    double t = 0;
    while (Modules::statusGame == StatusGame::start && t < 10) {
        engine->Frame(1.0 / 60);
        t += 1.0 / 60;
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(t, intro, 0.04);
    EXPECT_TRUE(Page()->containUIPlay->activeSelf());
}

TEST_F(GameSceneTest, ScoreLabelShowsTheRunningScorePaddedToSevenDigits) {
    Modules::gameGuide = "NO";  // the tutorial scores nothing
    Play();
    Frames(90);
    ASSERT_GT(Modules::scorePlayer, 0);
    const std::string shown = Modules::textScorePlay->text;
    EXPECT_TRUE(std::regex_match(shown, std::regex("[0-9]{7}"))) << shown;
    EXPECT_EQ(shown, FormatScoreLabel(Modules::scorePlayer));
}

TEST_F(GameSceneTest, DumpHoldsTheRunnerTheChaserTheCameraAndTheTrack) {
    Play();
    const nlohmann::json j = StateDump::Collect();
    // (the record and the clock are the front door's sections)
    for (const char* key : {"hero", "terrain", "track", "enemy", "camera"}) EXPECT_TRUE(j.contains(key)) << key;
    ASSERT_TRUE(j["hero"].is_object());
    EXPECT_TRUE(j["hero"].contains("position"));
    ASSERT_TRUE(j["track"].is_array());
    EXPECT_FALSE(j["track"].empty());
}

TEST_F(GameSceneTest, HeadStartButtonTakesTheFingerAndEndsTheGuide) {
    // A new profile's run: the guide's last step waits for the head-start
    // button, which must catch the touch before the swipe surface under it.
    ASSERT_EQ(Modules::gameGuide, "YES");
    const int stock = 2;
    Modules::totalHeadStart = stock;
    Play();
    Modules::stepGuide = 5;
    Modules::SetAllowHoverbike(true);
    engine->Frame(1.0 / 60);
    GameObject* holder = Modules::containButtonBuy.Get();
    ASSERT_NE(holder, nullptr);
    ASSERT_GT(holder->transform().childCount(), 0) << "a head-start button for the stock";
    GameObject* button = holder->transform().GetChild(0)->gameObject();
    Frames(30);  // the button pops in
    EXPECT_EQ(ui->Raycast(Centre(button)), button);
    TapObject(button);
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::totalHeadStart, stock - 1);
}

TEST_F(GameSceneTest, SecondChanceDialogTakesTouchesOnItsButtonsAndOutside) {
    Modules::totalKey = 3;
    Play();
    Modules::statusGame = StatusGame::over;
    ASSERT_TRUE(OpenSaveMeBox());
    Frames(20);  // the card pops in

    // A touch on the card but off its button neither buys nor declines.
    const Vec2 title = ScreenCentre("TextSaveMe");
    Tap(title);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_TRUE(Modules::mesSaveMeBox->activeSelf());

    Tap(ScreenCentre("ButtonSaveMe"));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::totalKey, 2);
    Frames(30);
    EXPECT_FALSE(Modules::mesSaveMeBox->activeSelf()) << "the closing move hides the dialog";

    // The next crash: a touch outside the card declines, and the first
    // decline of the profile shows the bonus.
    Modules::statusGame = StatusGame::over;
    ASSERT_TRUE(OpenSaveMeBox());
    Frames(20);
    Tap({30, 30});
    EXPECT_FALSE(Modules::mesSaveMeBox->activeSelf());
    EXPECT_TRUE(Modules::bonusFirstBox->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 5000);
    Frames(20);
    Modules::scorePlayer = Modules::totalScore + 1;
    Tap(ScreenCentre("ButtonBonusFirst"));
    EXPECT_FALSE(Modules::bonusFirstBox->activeSelf());
    // The run's end: with a new best score the high-score page follows.
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_TRUE(Modules::containHighScore->activeSelf());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
}

}  // namespace
}  // namespace td
