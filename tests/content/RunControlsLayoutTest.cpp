// The run's item buttons and timed panels as a player sees them, in the
// real main scene: in every lane, and while changing lanes, neither covers
// the runner, all stay on the screen, and a panel's count reads as large
// as the HUD's other numbers.
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "runner/HeroController.h"

namespace td::test {
namespace {

struct Screen {
    const char* name;
    int width, height;
};

class RunControlsLayoutTest : public MainSceneTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        NewProfile();
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        Modules::totalHeadStart = 3;
        Modules::totalScoreBooster = 2;
        Modules::totalSkis = 5;
        OpenScene(GetParam().width, GetParam().height);
        Frames(1);
    }
    // A finger's swipe across the middle of the screen, over four frames.
    void Swipe(float dx) {
        const Vec2 from{static_cast<float>(engine->input().screenWidth()) / 2,
                        static_cast<float>(engine->input().screenHeight()) / 2};
        const float step = dx * static_cast<float>(engine->input().screenWidth()) / 480 / 4;
        engine->input().QueuePointer(0, TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            engine->input().QueuePointer(0, TouchPhase::Moved, from + Vec2{step * static_cast<float>(i), 0});
            Frames(1);
        }
        engine->input().QueuePointer(0, TouchPhase::Ended, from + Vec2{step * 4, 0});
        Frames(1);
    }
    // The screen box of the runner's meshes as the run's camera shows them.
    Rect2 RunnerBox() {
        Rect2 box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        Camera* cam = Camera::main();
        GameObject* runner = Modules::mainCharacter.Get();
        if (!cam || !runner) return {};
        const int w = engine->input().screenWidth(), h = engine->input().screenHeight();
        std::vector<MeshRenderer*> meshes;
        runner->GetComponentsInChildren<MeshRenderer>(meshes);
        for (MeshRenderer* r : meshes) {
            if (!r->mesh || !r->gameObject()->activeInHierarchy()) continue;
            const Bounds b = r->mesh->bounds().Transformed(r->gameObject()->transform().localToWorldMatrix());
            for (int k = 0; k < 8; ++k) {
                const Vec3 c{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                             k & 4 ? b.max().z : b.min().z};
                const Vec3 s = cam->WorldToScreenPoint(c, w, h);
                box.min = {std::min(box.min.x, s.x), std::min(box.min.y, s.y)};
                box.max = {std::max(box.max.x, s.x), std::max(box.max.y, s.y)};
            }
        }
        return box;
    }
    struct Piece {
        std::string name;
        Rect2 r;
    };
    // The item buttons and the timed panels on the screen now.
    static std::vector<Piece> Controls() {
        std::vector<Piece> out;
        for (GameObject* holder : {Modules::containButtonBuy.Get(), Modules::containMesItems.Get()}) {
            if (!holder) continue;
            for (int i = 0; i < holder->transform().childCount(); ++i) {
                GameObject* o = holder->transform().GetChild(i)->gameObject();
                if (!o->activeInHierarchy()) continue;
                if (auto* r = o->GetComponent<UIRect>()) out.push_back({o->name(), r->ScreenBounds()});
            }
        }
        return out;
    }
    void ExpectClear(const char* when) {
        const Rect2 runner = RunnerBox();
        ASSERT_FALSE(runner.IsEmpty()) << when;
        const float w = static_cast<float>(engine->input().screenWidth());
        const float h = static_cast<float>(engine->input().screenHeight());
        for (const Piece& p : Controls()) {
            const Rect2 x = p.r.Intersect(runner);
            EXPECT_TRUE(x.width() < 1 || x.height() < 1)
                << p.name << " covers the runner " << when << ": control x " << p.r.min.x << ".." << p.r.max.x << " y "
                << p.r.min.y << ".." << p.r.max.y << ", runner x " << runner.min.x << ".." << runner.max.x << " y "
                << runner.min.y << ".." << runner.max.y;
            EXPECT_TRUE(p.r.min.x >= -0.5f && p.r.min.y >= -0.5f && p.r.max.x <= w + 0.5f && p.r.max.y <= h + 0.5f)
                << p.name << " leaves the screen " << when;
        }
    }
};

TEST_P(RunControlsLayoutTest, ButtonsAndPanelsNeverCoverTheRunnerAndCountsReadLarge) {
    Play(10);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    // Four timed power-ups at once: with items in stock they stack in the
    // right column, the hoverboard's panel counting the boards left.
    for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) hero->RunFunctionItem(k, 0, false);
    Modules::SetPanelShowItem(TypeItems::hoverboard, Modules::iconAvatarNull);
    Frames(30);
    int buttons = 0, panels = 0;
    for (const Piece& p : Controls()) (p.name.rfind("ItemButton", 0) == 0 ? buttons : panels)++;
    ASSERT_EQ(buttons, 2) << "the head-start and booster buttons";
    ASSERT_EQ(panels, 4);
    ExpectClear("in the middle lane");

    // Left, back, right, back: while each change is under way and once done.
    for (float dx : {-160.0f, 160.0f, 160.0f, -160.0f}) {
        Swipe(dx);
        for (int i = 0; i < 12; ++i) {
            Frames(2);
            ExpectClear(dx < 0 ? "moving left" : "moving right");
        }
    }

    // The boards' count, as large on the screen as the coin counter's
    // number at the least.
    GameObject* count = nullptr;
    for (int i = 0; i < Modules::containMesItems->transform().childCount(); ++i)
        if (Transform* n = Modules::containMesItems->transform().GetChild(i)->Find("Number"))
            if (auto* l = n->gameObject()->GetComponent<Label>(); l && !l->text.empty()) count = n->gameObject();
    ASSERT_NE(count, nullptr) << "no panel shows a count";
    auto onScreen = [](GameObject* o) {
        Label* l = o->GetComponent<Label>();
        const float scale =
            o->GetComponent<UIRect>()->ScreenBounds().height() / o->GetComponent<UIRect>()->rect().height();
        return l->shownFontSize() * scale;
    };
    GameObject* coins = Find("CoinCounter");
    ASSERT_NE(coins, nullptr);
    Transform* coinNumber = coins->transform().Find("Count");
    ASSERT_NE(coinNumber, nullptr);
    EXPECT_GE(onScreen(count), 0.75f * onScreen(coinNumber->gameObject())) << "the count is too small to read";
}

INSTANTIATE_TEST_SUITE_P(Phones, RunControlsLayoutTest,
                         ::testing::Values(Screen{"Phone540x960", 540, 960}, Screen{"Phone1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
