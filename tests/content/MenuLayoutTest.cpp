// The menu and the HUD laid out on real phone screens and a desktop window:
// every block that shows (counters, buttons, title, captions, panels) lies
// on the screen and clear of every other block, with every page's menu
// button shown as if all pages were in, and every HUD panel shown at once.
#include <algorithm>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/ui/Label.h"
#include "ui/RunSupport.h"

namespace td::test {
namespace {

struct Block {
    std::string name;
    Rect2 r;
};

struct ScreenCase {
    const char* name;
    int width, height;
};

class MenuLayoutTest : public MainSceneTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The shown blocks under a container: its direct children, or the
    // children of the rows named in `rows`; full-screen surfaces and tiny
    // holders (effect anchors, empty columns) are not blocks.
    std::vector<Block> Blocks(GameObject* container, std::initializer_list<const char*> rows) {
        std::vector<Block> out;
        const Vec2 screen{static_cast<float>(engine->input().screenWidth()),
                          static_cast<float>(engine->input().screenHeight())};
        auto add = [&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            auto* rect = o->GetComponent<UIRect>();
            if (!rect) return;
            const Rect2 r = rect->ScreenBounds();
            if (r.width() >= screen.x * 0.99f && r.height() >= screen.y * 0.99f) return;  // a surface
            const float tiny = std::min(screen.x, screen.y) * 0.03f;
            if (r.width() < tiny || r.height() < tiny) return;  // a holder
            out.push_back({o->name(), r});
        };
        for (int i = 0; i < container->transform().childCount(); ++i) {
            GameObject* o = container->transform().GetChild(i)->gameObject();
            bool row = false;
            for (const char* name : rows) row |= o->name() == name;
            if (!row) {
                add(o);
                continue;
            }
            for (int j = 0; j < o->transform().childCount(); ++j) add(o->transform().GetChild(j)->gameObject());
        }
        return out;
    }
    void ExpectOnScreenAndApart(const std::vector<Block>& blocks, const char* what) {
        const float w = static_cast<float>(engine->input().screenWidth());
        const float h = static_cast<float>(engine->input().screenHeight());
        for (const Block& b : blocks) {
            EXPECT_GE(b.r.min.x, -0.5f) << what << " " << b.name;
            EXPECT_GE(b.r.min.y, -0.5f) << what << " " << b.name;
            EXPECT_LE(b.r.max.x, w + 0.5f) << what << " " << b.name;
            EXPECT_LE(b.r.max.y, h + 0.5f) << what << " " << b.name;
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                const Rect2 x = blocks[i].r.Intersect(blocks[j].r);
                EXPECT_TRUE(x.width() < 1 || x.height() < 1)
                    << what << ": " << blocks[i].name << " overlaps " << blocks[j].name;
            }
    }
    // Every label under a block keeps to the block's own rect.
    void ExpectCaptionsInside(GameObject* root, const char* what) {
        std::vector<Label*> labels;
        root->GetComponentsInChildren(labels);
        for (Label* l : labels) {
            GameObject* o = l->gameObject();
            Transform* parent = o->transform().parent();
            if (!parent || !parent->gameObject()->GetComponent<UIRect>()) continue;
            const Rect2 mine = o->GetComponent<UIRect>()->ScreenBounds();
            const Rect2 outer = parent->gameObject()->GetComponent<UIRect>()->ScreenBounds();
            if (outer.width() >= engine->input().screenWidth() * 0.99f) continue;  // on the screen itself
            EXPECT_LE(mine.width(), outer.width() + 0.5f) << what << " " << o->name() << " wider than its panel";
            EXPECT_LE(mine.height(), outer.height() + 0.5f) << what << " " << o->name() << " taller than its panel";
        }
    }
};

TEST_P(MenuLayoutTest, MenuBlocksStayOnScreenAndApart) {
    const ScreenCase& c = GetParam();
    Build(c.width, c.height);
    PageMainGame* page = Page();
    // Every page and dialog a menu button waits for.
    for (ObjectHandle* h :
         {&page->containHeroConstruct, &page->containShopItem, &page->containAchievement, &page->findOpponentsBox,
          &page->missionsBox, &page->challengeBox, &page->PanelDailyGift, &page->PanelSpin})
        if (!h->Get()) {
            GameObject* stand = engine->world().CreateObject("StandIn");
            stand->SetActive(false);
            *h = stand;
        }
    page->ResetGame();
    Frames(2);
    GameObject* menu = page->containUIMenu.Get();
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"ButtonHero", "ButtonShop", "ButtonRanking", "ButtonOnline", "ButtonMissions",
                             "ButtonChallenge", "ButtonDailyGift", "ButtonSpinGift", "TapToPlay", "Title"}) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->activeInHierarchy()) << name;
    }
    const std::vector<Block> blocks = Blocks(menu, {"TopBar", "MenuButtonsBottom", "MenuButtonsSide"});
    EXPECT_GE(blocks.size(), 13u);
    ExpectOnScreenAndApart(blocks, "menu");
    ExpectCaptionsInside(menu, "menu");
}

// The HUD in its two kinds of run: the first run's tutorial, and a run
// with a mission and a challenge in progress (and a rival, if the scene has
// the rival panel). The tutorial and the progress panels never show together.
TEST_P(MenuLayoutTest, HudBlocksStayOnScreenAndApartInBothKindsOfRun) {
    const ScreenCase& c = GetParam();
    struct Kind {
        const char* name;
        const char* guide;
        std::vector<const char*> shows;
    };
    const Kind kinds[] = {
        {"tutorial", "YES", {"CoinCounter", "ScorePanel", "XPointPanel", "PanelGameGuide", "ContainButtonBuy"}},
        {"missions",
         "NO",
         {"CoinCounter", "ScorePanel", "XPointPanel", "PanelMissions", "PanelChallenge", "ButtonPause",
          "PanelHighScoreNow"}},
    };
    for (const Kind& k : kinds) {
        Build(c.width, c.height);
        Modules::gameGuide = k.guide;
        Modules::dataMissionsUse = "mission in progress";
        Modules::dataChallengeUse = "challenge in progress";
        Play();
        if (std::string(k.guide) == "NO") {
            Modules::totalScoreNow = 1e9f;  // a rival far ahead: the panel stays up
            run::SetActive(Modules::panelHighScoreNow, true);
        }
        Frames(2);
        GameObject* play = Page()->containUIPlay.Get();
        ASSERT_NE(play, nullptr);
        const std::vector<Block> blocks = Blocks(play, {});
        for (const char* name : k.shows) {
            bool found = false;
            for (const Block& b : blocks) found |= b.name == name;
            EXPECT_TRUE(found) << k.name << ": " << name << " shows";
        }
        ExpectOnScreenAndApart(blocks, k.name);
        ExpectCaptionsInside(play, k.name);
    }
}

// The characters page on each panel and the shop on each panel, opened
// from the menu's buttons: every block (wallet, tabs, description, strip,
// price button, lists, leaving buttons) on the screen and clear of the others.
TEST_P(MenuLayoutTest, CharactersAndShopPagesStayOnScreenAndApart) {
    const ScreenCase& c = GetParam();
    Build(c.width, c.height);
    struct Panel {
        ObjectHandle container;
        void (PageMainGame::*open)();
        const char* canvas;
        const char* panel;
        const char* tab;  // tapped first, unless empty
    };
    const Panel panels[] = {
        {Modules::containHeroConstruct, &PageMainGame::ButtonHeroClick, "CanvasHeroConstruct", "PanelBuyHero", ""},
        {Modules::containHeroConstruct, &PageMainGame::ButtonHeroClick, "CanvasHeroConstruct", "PanelBuySkis",
         "TabSkis"},
        {Modules::containShopItem, &PageMainGame::ButtonShopClick, "CanvasShopItem", "PanelBuyItem", ""},
        {Modules::containShopItem, &PageMainGame::ButtonShopClick, "CanvasShopItem", "PanelUpgrades", "TabUpgrades"},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.panel);
        ASSERT_NE(p.container.Get(), nullptr);
        (Page()->*p.open)();
        Frames(2);
        GameObject* canvas = Find(p.canvas);
        ASSERT_NE(canvas, nullptr);
        if (*p.tab) TapObject(Find(p.tab, canvas));
        Frames(3);
        GameObject* panel = Find(p.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeInHierarchy());
        const std::vector<Block> blocks = Blocks(canvas, {p.panel});
        EXPECT_GE(blocks.size(), 8u);
        ExpectOnScreenAndApart(blocks, p.panel);
        // Home again for the next panel.
        TapObject(Find("ButtonGoHome", canvas));
        Frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(ScreenCase{"Phone480x800", 480, 800}, ScreenCase{"Phone540x960", 540, 960},
                                           ScreenCase{"Phone1080x2400", 1080, 2400},
                                           ScreenCase{"Desktop1280x720", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
