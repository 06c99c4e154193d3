// The main scene as the front doors build it, on a headless engine with the
// interface system, at a chosen screen size; helpers to tap, press keys,
// step frames, find objects and run until a status. InterfaceTest is the
// engine and the interface system alone, for screens a test builds itself.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "core/GameStateReset.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "platform/Services.h"
#include "platform/SqlitePreferenceStore.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"
#include "ui/ProfileLoad.h"

namespace td::test {

class InterfaceTest : public ::testing::Test {
protected:
    explicit InterfaceTest(double step = 1.0 / 60) : frameStep(step) {}

    const double frameStep;  // one frame of the helpers below
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UISystem> ui;

    void TearDown() override {
        CloseEngine();
        ResetGameState();
    }

    // A new engine reading a screen of this size; with `audio`, the sound
    // system is installed before the interface system, as the doors do.
    void OpenEngine(int width, int height, bool audio = false) {
        CloseEngine();
        engine = std::make_unique<Engine>();
        engine->input().SetScreenSize(width, height);
        if (audio) AudioSystem::Install(*engine);
        ui = std::make_unique<UISystem>(*engine);
    }
    void CloseEngine() {
        ui.reset();
        engine.reset();
    }

    // One frame as the front doors run it: the server's answers, then the frame.
    void Frame(double dt) {
        Services::Http().Poll();
        engine->Frame(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(frameStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / frameStep + 0.5)); }

    // A finger down and up at p, read on the next frame (not run here).
    void Touch(Vec2 p) {
        engine->input().QueuePointer(0, TouchPhase::Began, p);
        engine->input().QueuePointer(0, TouchPhase::Ended, p);
    }
    // A tap at p and the frame that reads it.
    void Tap(Vec2 p) {
        Touch(p);
        Frames(1);
    }
    void TapObject(GameObject* o) { Tap(Centre(o)); }
    // Taps the named object (inside `under` when given) where it shows.
    void TapOn(const char* name, GameObject* under = nullptr) {
        GameObject* o = Find(name, under);
        ASSERT_NE(o, nullptr) << name;
        Tap(Centre(o));
    }
    void BackKey() {
        engine->input().QueueKey(Key::Back);
        Frames(1);
    }

    // The first object of that name, inside `under` or anywhere in the world.
    GameObject* Find(const char* name, GameObject* under = nullptr) {
        if (under) {
            Transform* t = under->transform().FindDeep(name);
            return t ? t->gameObject() : nullptr;
        }
        for (GameObject* root : engine->world().RootObjects())
            if (Transform* t = root->transform().FindDeep(name)) return t->gameObject();
        return nullptr;
    }
    // Where an interface object sits on the screen (pixels, y up).
    static Vec2 Centre(GameObject* o) {
        EXPECT_NE(o, nullptr);
        return o ? o->GetComponent<UIRect>()->ScreenBounds().center() : Vec2{};
    }
    Vec2 ScreenCentre(const char* name) {
        GameObject* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? Centre(o) : Vec2{};
    }
};

class MainSceneTest : public InterfaceTest {
protected:
    static constexpr double kFrame = 1.0 / 60;
    MainSceneTest() : InterfaceTest(kFrame) {}

    std::string storePath;  // the store file, when the test keeps one

    void TearDown() override {
        InterfaceTest::TearDown();  // closes the store first
        if (!storePath.empty()) std::filesystem::remove(storePath);
    }

    // A new profile, then the scene, with its first frame run.
    void Build(int width = 540, int height = 960) {
        CloseEngine();
        NewProfile();
        OpenScene(width, height);
        Frames(1);
    }
    // The record's defaults on an empty in-memory store, the clock at its pace.
    static void NewProfile() {
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
        Time::SetTimeScale(1);
    }
    // The main scene on the profile as it stands; no frame run yet.
    void OpenScene(int width, int height) {
        OpenEngine(width, height, true);
        RegisterGameScene(*engine);
        engine->LoadScene(kMainGameScene, true);
    }
    // A start of the program on the store as it stands: the profile is
    // loaded as the loading scene does, then the main scene.
    void Restart(int width, int height) {
        CloseEngine();
        Links::Clear();
        RunDialogs::Clear();
        Time::SetTimeScale(1);
        Modules::ResetToDefaults();
        LoadDataSave();
        OpenScene(width, height);
    }

    // The preferences in a file of this test's own, as a device keeps them
    // (empty at first, removed after the test).
    void UseStoreFile(const std::string& stem) {
        storePath = (std::filesystem::path(::testing::TempDir()) / (stem + "_" + std::to_string(getpid()) + ".sqlite"))
                        .string();
        std::filesystem::remove(storePath);
        Services::ProvidePreferences(std::make_unique<SqlitePreferenceStore>(storePath));
    }
    // The file closed and opened again, as the next program start finds it.
    void ReopenStoreFile() {
        Services::ProvidePreferences(nullptr);  // closes the file
        Services::ProvidePreferences(std::make_unique<SqlitePreferenceStore>(storePath));
    }

    PageMainGame* Page() { return PageMainGame::Main(); }
    HeroController* Hero() {
        GameObject* o = Modules::mainCharacter.Get();
        return o ? o->GetComponent<HeroController>() : nullptr;
    }
    // Frames until the status is reached; false after `seconds` without it.
    bool RunUntil(StatusGame status, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (Modules::statusGame == status) return true;
            Frame(kFrame);
        }
        return Modules::statusGame == status;
    }
    // Tap to play, then the intro, then the run (within `seconds`).
    void Play(double seconds = 8) {
        Tap({static_cast<float>(engine->input().screenWidth()) / 2,
             static_cast<float>(engine->input().screenHeight()) / 2});
        ASSERT_TRUE(RunUntil(StatusGame::play, seconds));
    }
};

}  // namespace td::test
