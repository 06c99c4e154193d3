// The main scene as the front doors build it: the menu stands at once, a tap
// away from any button plays the menu's move and the intro, the HUD counts,
// and the dump holds the runner, the track and the record.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "content/GameScene.h"
#include "core/Modules.h"
#include "core/RunLinks.h"
#include "core/SaveLoadData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "world/TerrainController.h"

namespace td {
namespace {

class GameSceneTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UISystem> ui;

    void SetUp() override { Start(); }
    void TearDown() override {
        ui.reset();
        engine.reset();
        RunLinks::Clear();
        HeroController::links = RunnerLinks{};
        StateDump::ClearSections();
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
        Time::SetTimeScale(1);
    }
    void Start() {
        ui.reset();
        engine.reset();
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
        engine = std::make_unique<Engine>();
        engine->input().SetScreenSize(480, 800);
        AudioSystem::Install(*engine);
        ui = std::make_unique<UISystem>(*engine);
        RegisterGameScene(*engine);
        engine->LoadScene(kMainGameScene, true);
    }
    PageMainGame* Page() { return PageMainGame::Main(); }
    HeroController* Hero() {
        GameObject* o = Modules::mainCharacter.Get();
        return o ? o->GetComponent<HeroController>() : nullptr;
    }
    void Tap(Vec2 p) {
        engine->input().QueuePointer(0, TouchPhase::Began, p);
        engine->input().QueuePointer(0, TouchPhase::Ended, p);
    }
    // Frames until the status is reached; false after `seconds` without it.
    bool RunUntil(StatusGame status, double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds; t += dt) {
            if (Modules::statusGame == status) return true;
            engine->Frame(dt);
        }
        return Modules::statusGame == status;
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
    engine->Frame(1.0 / 60);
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

// Where an interface object sits on the screen (pixels, y up).
Vec2 ScreenCentre(const char* name) {
    GameObject* o = nullptr;
    for (GameObject* root : World::Current()->RootObjects())
        if (Transform* t = root->transform().FindDeep(name)) {
            o = t->gameObject();
            break;
        }
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    const Rect2 r = o->GetComponent<UIRect>()->ScreenBounds();
    return r.center();
}

TEST_F(GameSceneTest, ScoreLabelShowsTheRunningScorePaddedToSevenDigits) {
    Modules::gameGuide = "NO";  // the tutorial scores nothing
    Tap({240, 400});
    ASSERT_TRUE(RunUntil(StatusGame::play, 8));
    for (int i = 0; i < 90; ++i) engine->Frame(1.0 / 60);
    ASSERT_GT(Modules::scorePlayer, 0);
    const std::string shown = Modules::textScorePlay->text;
    EXPECT_TRUE(std::regex_match(shown, std::regex("[0-9]{7}"))) << shown;
    EXPECT_EQ(shown, FormatScoreLabel(Modules::scorePlayer));
}

TEST_F(GameSceneTest, DumpHoldsTheRunnerTheChaserTheCameraAndTheTrack) {
    Tap({240, 400});
    ASSERT_TRUE(RunUntil(StatusGame::play, 8));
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
    Tap({240, 400});
    ASSERT_TRUE(RunUntil(StatusGame::play, 8));
    Modules::stepGuide = 5;
    Modules::SetAllowHoverbike(true);
    engine->Frame(1.0 / 60);
    GameObject* holder = Modules::containButtonBuy.Get();
    ASSERT_NE(holder, nullptr);
    ASSERT_GT(holder->transform().childCount(), 0) << "a head-start button for the stock";
    GameObject* button = holder->transform().GetChild(0)->gameObject();
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60);  // the button pops in
    EXPECT_EQ(ui->Raycast(button->GetComponent<UIRect>()->ScreenBounds().center()), button);
    Tap(button->GetComponent<UIRect>()->ScreenBounds().center());
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::totalHeadStart, stock - 1);
}

TEST_F(GameSceneTest, SecondChanceDialogTakesTouchesOnItsButtonsAndOutside) {
    Modules::totalKey = 3;
    Tap({240, 400});
    ASSERT_TRUE(RunUntil(StatusGame::play, 8));
    Modules::statusGame = StatusGame::over;
    ASSERT_TRUE(OpenSaveMeBox());
    for (int i = 0; i < 20; ++i) engine->Frame(1.0 / 60);  // the card pops in

    // A touch on the card but off its button neither buys nor declines.
    const Vec2 title = ScreenCentre("TextSaveMe");
    Tap(title);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_TRUE(Modules::mesSaveMeBox->activeSelf());

    Tap(ScreenCentre("ButtonSaveMe"));
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::totalKey, 2);
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60);
    EXPECT_FALSE(Modules::mesSaveMeBox->activeSelf()) << "the closing move hides the dialog";

    // The next crash: a touch outside the card declines, and the first
    // decline of the profile shows the bonus.
    Modules::statusGame = StatusGame::over;
    ASSERT_TRUE(OpenSaveMeBox());
    for (int i = 0; i < 20; ++i) engine->Frame(1.0 / 60);
    Tap({30, 30});
    engine->Frame(1.0 / 60);
    EXPECT_FALSE(Modules::mesSaveMeBox->activeSelf());
    EXPECT_TRUE(Modules::bonusFirstBox->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 5000);
    for (int i = 0; i < 20; ++i) engine->Frame(1.0 / 60);
    Modules::scorePlayer = Modules::totalScore + 1;
    Tap(ScreenCentre("ButtonBonusFirst"));
    engine->Frame(1.0 / 60);
    EXPECT_FALSE(Modules::bonusFirstBox->activeSelf());
    // The run's end: with a new best score the high-score page follows.
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_TRUE(Modules::containHighScore->activeSelf());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
}

}  // namespace
}  // namespace td
