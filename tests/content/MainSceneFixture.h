// The main scene as the front doors build it, on a headless engine with the
// interface system, at a chosen screen size; helpers to tap, press keys and
// run until a status.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/GameScene.h"
#include "core/Modules.h"
#include "core/RunLinks.h"
#include "core/SaveLoadData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/MenuLinks.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"

namespace td::test {

class MainSceneTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UISystem> ui;

    void TearDown() override {
        ui.reset();
        engine.reset();
        RunLinks::Clear();
        MenuLinks::Clear();
        RunDialogs::Clear();
        HeroController::links = RunnerLinks{};
        StateDump::ClearSections();
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
        Time::SetTimeScale(1);
    }
    void Build(int width = 540, int height = 960) {
        ui.reset();
        engine.reset();
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
        Time::SetTimeScale(1);
        engine = std::make_unique<Engine>();
        engine->input().SetScreenSize(width, height);
        AudioSystem::Install(*engine);
        ui = std::make_unique<UISystem>(*engine);
        RegisterGameScene(*engine);
        engine->LoadScene(kMainGameScene, true);
        Frames(1);
    }
    PageMainGame* Page() { return PageMainGame::Main(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    void Tap(Vec2 p) {
        engine->input().QueuePointer(0, TouchPhase::Began, p);
        engine->input().QueuePointer(0, TouchPhase::Ended, p);
        Frames(1);
    }
    void TapObject(GameObject* o) { Tap(o->GetComponent<UIRect>()->ScreenBounds().center()); }
    void BackKey() {
        engine->input().QueueKey(Key::Back);
        Frames(1);
    }
    bool RunUntil(StatusGame status, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (Modules::statusGame == status) return true;
            engine->Frame(kFrame);
        }
        return Modules::statusGame == status;
    }
    // Tap to play, then the intro, then the run.
    void Play() {
        Tap({static_cast<float>(engine->input().screenWidth()) / 2,
             static_cast<float>(engine->input().screenHeight()) / 2});
        ASSERT_TRUE(RunUntil(StatusGame::play, 8));
    }
    GameObject* Find(const char* name) {
        for (GameObject* root : engine->world().RootObjects())
            if (Transform* t = root->transform().FindDeep(name)) return t->gameObject();
        return nullptr;
    }
};

}  // namespace td::test
