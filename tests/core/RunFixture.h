// A small main scene for the run lifecycle tests: the page on a main camera,
// its menu and HUD containers, the three run dialogs, a character template
// with an intro clip, on a headless engine with an in-memory store. Pages
// reached after a run are absent unless a test adds them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameStateReset.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/anim/Animation.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/MessageBonusFirst.h"
#include "ui/MessageBuyKeys.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunLifecycle.h"
#include "ui/RunSupport.h"
#include "world/BarrierInformation.h"

namespace td::test {

// Builds a fresh scene and engine for each test and drives a run through its phases. SetUp calls
// NewScene, and a test may call it again to start over, with the shared state in Modules,
// Services, SaveLoadData and Links reset each time. The raw pointers refer to objects in the
// engine's world, so they hold only until the next NewScene or TearDown. StartRun takes the status
// from menu to play, and Crash then moves it to over and opens the offer.
class RunFixture : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    GameObject* camera = nullptr;
    PageMainGame* page = nullptr;
    MessageSaveMe* saveMe = nullptr;
    MessageBuyKeys* buyKeys = nullptr;
    MessageBonusFirst* bonusBox = nullptr;
    Image* cooldown = nullptr;
    GameObject* heroTemplate = nullptr;
    // Read only while NewScene builds the template, so a changed value takes effect at the next
    // NewScene.
    float introLength = 1.7f;

    void SetUp() override { NewScene(); }
    void TearDown() override {
        // The engine goes first, so the scene is destroyed while the shared state it ran with is
        // still in place.
        engine.reset();
        ResetGameState();
    }

    // Module values and links are reset here too, so a test has to set its own after this call,
    // not before.
    void NewScene(EngineConfig config = {}) {
        engine.reset();
        Modules::ResetToDefaults();
        // Keeps the tutorial out of ordinary runs; the tutorial test sets "YES" itself.
        Modules::gameGuide = "NO";
        Services::Reset();
        SaveLoadData::ResetKey();
        Links::Clear();
        ConnectRunLifecycle();
        ConnectBarriers();
        engine = std::make_unique<Engine>(config);

        camera = Make("MainCamera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        page = camera->AddComponent<PageMainGame>();

        GameObject* main = Make("ContainMainGame");
        Modules::containMainGame = main;
        page->containUIMenu = Make("ContainUIMenu", main);
        page->containUIPlay = Make("ContainUIPlay", main);
        Modules::textCoinPlay = Make("TextCoinPlay", main)->AddComponent<Label>();
        Modules::textScorePlay = Make("TextScorePlay", main)->AddComponent<Label>();

        GameObject* box = Make("MesSaveMeBox");
        saveMe = box->AddComponent<MessageSaveMe>();
        cooldown = Make("IconCooldown", box)->AddComponent<Image>();
        saveMe->iconCooldown = cooldown;
        saveMe->textKey = Make("TextKey", box)->AddComponent<Label>();
        saveMe->totalTextKey = Make("TotalTextKey", box)->AddComponent<Label>();
        // The dialogs are separate roots, not children of the main container, so hiding that
        // container does not hide them.
        box->SetActive(false);
        Modules::mesSaveMeBox = box;

        GameObject* keys = Make("MesNotEnoughKey");
        buyKeys = keys->AddComponent<MessageBuyKeys>();
        keys->SetActive(false);
        Modules::mesNotEnoughKey = keys;
        page->textNeedKeys = Make("TextNeedKeys", keys)->AddComponent<Label>();
        page->textTotalKeySave = Make("TextTotalKeySave", keys)->AddComponent<Label>();

        GameObject* bonus = Make("BonusFirstBox");
        bonusBox = bonus->AddComponent<MessageBonusFirst>();
        bonus->SetActive(false);
        Modules::bonusFirstBox = bonus;

        heroTemplate = MakeHeroTemplate("001", introLength);
        Modules::listHeroUse = {heroTemplate};
        // A frame of zero length starts the page without moving time on. Everything above must be
        // in place by now.
        engine->Frame(0);  // the page's first start: the first menu
    }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return engine->world().CreateObject(name, parent ? &parent->transform() : nullptr);
    }

    // A character template whose intro clip lasts `intro` seconds.
    GameObject* MakeHeroTemplate(const std::string& id, float intro) {
        GameObject* t = Make("Hero" + id);
        t->MarkPrefab(true);
        auto* hero = t->AddComponent<HeroController>();
        hero->idHero = id;
        auto* player = t->AddComponent<Animation>();
        player->playAutomatically = false;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "OhNo";
        clip->length = intro;
        player->AddClip(clip);
        hero->aniHero = player;
        // Refers to the clip by name, so it must match the name given to the clip above.
        hero->aniOhNoMenu = ClipField::One("OhNo");
        GameObject* show = Make("PointShowHero", t);
        // Local to the template; the glide test expects this -2.5 as the runner's z when the intro
        // begins.
        show->transform().SetLocalPosition({0, 0, -2.5f});
        hero->pointShowHero = show;
        return t;
    }

    // Looks the runner up afresh on each call, because a return to the menu builds a new one and a
    // kept pointer would dangle.
    HeroController* Hero() {
        GameObject* o = Modules::mainCharacter.Get();
        return o ? o->GetComponent<HeroController>() : nullptr;
    }

    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }

    // From the menu to play through the real start sequence.
    void StartRun() {
        page->ResetGame();
        page->ClickPlayGame(true);
        page->StartMainGame();
        // The guard stops a start sequence that never ends after 1000 frames, which is 20
        // simulated seconds.
        for (int guard = 0; Modules::statusGame != StatusGame::play && guard < 1000; ++guard) engine->Frame(0.02);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }

    // A crash: the run is over and the second chance is offered.
    void Crash() {
        // Has to come before the call: the offer refuses to open while the status is play.
        Modules::statusGame = StatusGame::over;
        ASSERT_TRUE(OpenSaveMeBox());
    }

    // Reads through SaveLoadData rather than Modules, so a test sees what was saved and not just
    // what is in memory.
    static std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }
};

}  // namespace td::test
