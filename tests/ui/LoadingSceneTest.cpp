// The loading scene's parts on a small scene: the progress bar and the
// change to the main scene, the animated loading text, the debug label and
// the covering panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/DebugController.h"
#include "ui/LoadController.h"
#include "ui/RunEffectPanel.h"
#include "ui/TextLoading.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainInformation.h"

namespace td {
namespace {

constexpr Color kStart{0.9f, 0.2f, 0.1f, 1};
constexpr Color kEnd{0.1f, 0.8f, 0.3f, 0.5f};

struct LoadingSceneTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    bool mainLoaded = false;

    void SetUp() override {
        Services::Reset();
        Modules::ResetToDefaults();
        engine = std::make_unique<Engine>();
        engine->RegisterScene("MainGame", [this](Engine&) { mainLoaded = true; });
    }
    void TearDown() override {
        engine.reset();
        Modules::ResetToDefaults();
    }
    World& world() { return engine->world(); }

    // Runs the clock for `seconds` in frames of 1/60 s.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->Frame(1.0 / 60);
    }

    // A pool of `segments` codes over two templates, a bar, a cover panel
    // and the controller, as the loading scene lays them out.
    LoadController* Build(int segments, Image*& bar, GameObject*& cover, GameObject*& poolObject) {
        GameObject* templates = world().CreateObject("Templates");
        for (const char* code : {"A", "B"}) {
            GameObject* t = world().CreateObject(std::string("Segment") + code, &templates->transform());
            t->AddComponent<TerrainInformation>()->codeTerrain = code;
        }
        poolObject = world().CreateObject("PoolTerrains");
        auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
        for (int i = 0; i < templates->transform().childCount(); ++i)
            pool->listTypeTerrain.push_back(templates->transform().GetChild(i)->gameObject());
        std::vector<std::string> codes;
        for (int i = 0; i < segments; ++i) codes.push_back(i % 2 ? "B" : "A");
        pool->listSceneTerrain = {ListCodeTerrain(codes)};

        bar = world().CreateObject("Bar")->AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->fillAmount = 0;
        cover = world().CreateObject("Cover");
        cover->SetActive(false);
        cover->AddComponent<RunEffectPanel>()->startOpen = false;

        auto* c = world().CreateObject("LoadController")->AddComponent<LoadController>();
        c->poolTerrains = poolObject;
        c->imgProgress = bar;
        c->colorStart = kStart;
        c->colorEnd = kEnd;
        c->effectPanel = cover;
        return c;
    }
};

void ExpectColor(Color a, Color b) {
    EXPECT_FLOAT_EQ(a.r, b.r);
    EXPECT_FLOAT_EQ(a.g, b.g);
    EXPECT_FLOAT_EQ(a.b, b.b);
    EXPECT_FLOAT_EQ(a.a, b.a);
}

TEST_F(LoadingSceneTest, BarColourIsExactlyTheEndsAtEmptyAndFull) {
    Image* bar = nullptr;
    GameObject *cover = nullptr, *pool = nullptr;
    LoadController* c = Build(4, bar, cover, pool);
    c->ShowProgress(0);
    ExpectColor(bar->color, kStart);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
    c->ShowProgress(1);
    ExpectColor(bar->color, kEnd);
    c->ShowProgress(0.25f);
    ExpectColor(bar->color, Lerp(kStart, kEnd, 0.25f));
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
}

TEST_F(LoadingSceneTest, BarFillsWithThePoolThenTheMainSceneOpens) {
    Image* bar = nullptr;
    GameObject *cover = nullptr, *poolObject = nullptr;
    LoadController* c = Build(20, bar, cover, poolObject);
    c->CallStart();
    EXPECT_EQ(Modules::poolTerrains, poolObject->handle());

    // The build waits a second.
    Run(0.95);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
    EXPECT_FALSE(poolObject->GetComponent<CreatePoolTerrains>()->mesStart);

    // One segment per physics step: 20 segments take 0.4 s; the bar follows
    // and never goes back.
    float last = 0;
    bool between = false;
    for (int i = 0; i < 40 && bar->fillAmount < 1; ++i) {
        Run(1.0 / 60);
        EXPECT_GE(bar->fillAmount, last);
        between |= bar->fillAmount > 0 && bar->fillAmount < 1;
        last = bar->fillAmount;
    }
    EXPECT_TRUE(between);
    ASSERT_FLOAT_EQ(bar->fillAmount, 1);
    ExpectColor(bar->color, kEnd);
    // The cover closes over the screen, and the main scene follows 1.2 s later.
    Run(0.1);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FALSE(mainLoaded);
    Run(1.2);
    EXPECT_TRUE(mainLoaded);
    EXPECT_EQ(engine->activeScene(), "MainGame");
    // The pool was kept; the rest of the loading scene is gone.
    EXPECT_NE(world().Find("PoolTerrains"), nullptr);
    EXPECT_EQ(world().Find("LoadController"), nullptr);
    EXPECT_EQ(world().Find("Bar"), nullptr);
}

TEST_F(LoadingSceneTest, ScreenWithoutAPoolStillMovesOn) {
    auto* bar = world().CreateObject("Bar")->AddComponent<Image>();
    auto* c = world().CreateObject("LoadController")->AddComponent<LoadController>();
    c->imgProgress = bar;
    c->CallStart();
    Run(3);
    EXPECT_TRUE(mainLoaded);
}

TEST_F(LoadingSceneTest, LoadingTextCountsDotsOnceASecond) {
    AllLanguages::EnsureLoaded();
    Modules::indexLanguage = 0;
    GameObject* o = world().CreateObject("TextLoading");
    auto* label = o->AddComponent<Label>();
    label->text = "before";
    auto* t = o->AddComponent<TextLoading>();
    t->textLoading = label;
    t->CallStart();
    const std::string word = AllLanguages::Text("topLoading", 0);
    // Frames of 0.05 s land on the steps exactly.
    const auto runFor = [&](double s) {
        for (int i = 0, n = static_cast<int>(s / 0.05 + 0.5); i < n; ++i) engine->Frame(0.05);
    };
    runFor(0.2);
    EXPECT_EQ(label->text, "before");  // the first quarter second
    // Checked half a step after each change.
    const char* steps[] = {".", "..", "...", "", ".", ".."};
    runFor(0.55);
    for (const char* dots : steps) {
        EXPECT_EQ(label->text, word + dots);
        runFor(1.0);
    }
    // Starting again begins from no dots, a quarter second later.
    t->CallStart();
    runFor(0.2);
    EXPECT_EQ(label->text, word + "...");  // as the last step left it
    runFor(0.55);
    EXPECT_EQ(label->text, word + ".");
}

TEST_F(LoadingSceneTest, DebugLabelKeepsItsLastThirtyLines) {
    const auto lines = [](int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i) s += (i > from ? "\n" : "") + std::to_string(i);
        return s;
    };
    EXPECT_EQ(DebugController::LastLines(lines(1, 30)), lines(1, 30));
    EXPECT_EQ(DebugController::LastLines(lines(1, 31)), lines(2, 31));
    EXPECT_EQ(DebugController::LastLines(lines(1, 100)), lines(71, 100));
    EXPECT_EQ(DebugController::LastLines(""), "");

    // On the label, at the clean-up every three seconds.
    GameObject* o = world().CreateObject("Debug");
    auto* label = o->AddComponent<Label>();
    o->SetActive(false);
    auto* d = o->AddComponent<DebugController>();
    d->textDebug = label;
    o->SetActive(true);
    EXPECT_EQ(Modules::textDebug.Get(), label);
    label->text = lines(1, 31);
    Run(2.9);
    EXPECT_EQ(label->text, lines(1, 31));
    Run(0.2);
    EXPECT_EQ(label->text, lines(2, 31));
}

TEST_F(LoadingSceneTest, OpeningPanelGoesAwayAfterItsTime) {
    GameObject* o = world().CreateObject("Panel");
    o->AddComponent<RunEffectPanel>()->timeRun = 0.5f;
    GameObject* kept = world().CreateObject("Kept");
    kept->AddComponent<RunEffectPanel>()->startOpen = false;
    const ObjectHandle panel = o->handle(), other = kept->handle();
    Run(0.4);
    EXPECT_TRUE(panel.Get());
    Run(0.2);
    EXPECT_FALSE(panel.Get());
    EXPECT_TRUE(other.Get());
}

}  // namespace
}  // namespace td
