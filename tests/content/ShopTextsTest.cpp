// The characters page and the shop as a player reads them, with the real
// fonts: in every language the game speaks, every text on every panel
// (each runner's, board's and pet's description included) lies inside its
// own box and has a glyph for every character; and a pet reads as on sale
// only when it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/text/FreeTypeTextEngine.h"
#include "ui/AllLanguages.h"
#include "ui/ChangeImageClick.h"
#include "ui/MessageListLanguage.h"
#include "ui/PageConstructHero.h"

namespace td::test {
namespace {

class ShopTextsTest : public MainSceneTest {
protected:
    FreeTypeTextEngine text;
    int checked = 0;  // texts looked at

    void SetUp() override {
        ASSERT_TRUE(text.ok());
        SetTextEngine(&text);
        Modules::gameGuide = "NO";
        Build(540, 960);
        Frames(5);
    }
    void TearDown() override {
        MainSceneTest::TearDown();
        SetTextEngine(nullptr);
    }

    static std::string PathOf(GameObject* o) {
        std::string p = o->name();
        for (Transform* t = o->transform().parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
        return p;
    }

    // Every shown text under `root` that spills out of its box or lacks a
    // glyph, as "path: why".
    std::vector<std::string> Misfits(GameObject* root) {
        std::vector<std::string> out;
        std::vector<Label*> labels;
        root->GetComponentsInChildren<Label>(labels, false);
        for (Label* l : labels) {
            if (l->text.empty() || !l->gameObject()->activeInHierarchy() || !l->enabled()) continue;
            auto* rect = l->gameObject()->GetComponent<UIRect>();
            if (!rect) continue;
            ++checked;
            const Rect2 box = rect->ScreenBounds();
            const TextLayout& laid = l->layout();
            const float slack = 2;  // pixels: antialiased edges
            std::string why;
            if (laid.missingGlyphs > 0)
                why += " " + std::to_string(laid.missingGlyphs) + " characters without a glyph;";
            if (laid.width > box.width() + slack)
                why += " " + std::to_string(std::lround(laid.width)) + " wide in " +
                       std::to_string(std::lround(box.width()));
            if (laid.height > box.height() + slack)
                why += " " + std::to_string(std::lround(laid.height)) + " high in " +
                       std::to_string(std::lround(box.height()));
            if (!why.empty())
                why += " (wrap " + std::to_string(l->wrap) + " size " + std::to_string(l->shownFontSize()) + " lines " +
                       std::to_string(laid.lineCount) + " rect " + std::to_string(rect->rect().width()) + ")";
            if (!why.empty()) out.push_back(PathOf(l->gameObject()) + " \"" + l->text + "\":" + why);
        }
        return out;
    }
    void ExpectFits(GameObject* root, const std::string& where) {
        for (const std::string& m : Misfits(root)) ADD_FAILURE() << where << ": " << m;
    }

    // Taps each entry of a strip in turn (as a finger on its item does) and
    // checks the page with that entry's description and price.
    void EachEntry(ObjectHandle content, const char* click, GameObject* canvas, const std::string& where) {
        GameObject* list = content.Get();
        ASSERT_NE(list, nullptr);
        std::vector<ChangeImageClick*> items;
        for (int i = 0; i < list->transform().childCount(); ++i)
            if (auto* c = list->transform().GetChild(i)->gameObject()->GetComponent<ChangeImageClick>())
                items.push_back(c);
        ASSERT_FALSE(items.empty()) << where;
        std::vector<std::string> codes;
        for (ChangeImageClick* c : items) codes.push_back(c->codeObject);
        for (const std::string& code : codes) {
            for (int i = 0; i < list->transform().childCount(); ++i)
                if (auto* c = list->transform().GetChild(i)->gameObject()->GetComponent<ChangeImageClick>();
                    c && c->codeObject == code) {
                    c->ButtonClick(click);
                    break;
                }
            Frames(2);
            ExpectFits(canvas, where + " " + code);
        }
    }
};

TEST_F(ShopTextsTest, EveryTextFitsItsBoxInEveryLanguage) {
    GameObject* languages = Find("ListLanguageBox");
    ASSERT_NE(languages, nullptr);
    auto* chooser = languages->GetComponent<MessageListLanguage>();
    ASSERT_NE(chooser, nullptr);
    for (int lang = 0; lang < AllLanguages::kCount; ++lang) {
        const std::string where = AllLanguages::kLanguages[lang].code;
        SCOPED_TRACE(where);
        chooser->ChangeLanguage(lang);
        Frames(2);

        Page()->ButtonHeroClick();
        Frames(3);
        GameObject* heroCanvas = Find("CanvasHeroConstruct");
        ASSERT_NE(heroCanvas, nullptr);
        PageConstructHero* hero = PageConstructHero::Main();
        ASSERT_NE(hero, nullptr);
        const struct {
            const char* tab;
            ObjectHandle PageConstructHero::*content;
            const char* click;
        } strips[] = {{"TabHero", &PageConstructHero::contentHero, "ButtonHeroClick"},
                      {"TabSkis", &PageConstructHero::contentSkis, "ButtonSkisClick"},
                      {"TabPet", &PageConstructHero::contentPet, "ButtonPetClick"}};
        for (const auto& s : strips) {
            TapObject(Find(s.tab, heroCanvas));
            Frames(30);  // the strip builds an item a step
            EachEntry(hero->*s.content, s.click, heroCanvas, where + " " + s.tab);
        }
        TapObject(Find("ButtonGoHome", heroCanvas));
        Frames(2);

        Page()->ButtonShopClick();
        Frames(3);
        GameObject* shopCanvas = Find("CanvasShopItem");
        ASSERT_NE(shopCanvas, nullptr);
        for (const char* tab : {"TabBuyItem", "TabUpgrades", "TabPetFly"}) {
            TapObject(Find(tab, shopCanvas));
            Frames(10);
            ExpectFits(shopCanvas, where + " " + tab);
        }
        TapObject(Find("ButtonGoHome", shopCanvas));
        Frames(2);
    }
    // Some 45 entries and 3 shop panels, each with its titles, prices and
    // descriptions, in every language.
    EXPECT_GT(checked, 11 * 45 * 5) << "texts looked at";
    std::printf("texts looked at: %d\n", checked);
}

// Pets on the characters page carry no sale badge of their own: a pet's
// sale shows beside its preview, and only when it has one.
TEST_F(ShopTextsTest, NoPetReadsAsOnSaleInTheStrip) {
    Page()->ButtonHeroClick();
    Frames(3);
    GameObject* canvas = Find("CanvasHeroConstruct");
    ASSERT_NE(canvas, nullptr);
    TapObject(Find("TabPet", canvas));
    Frames(30);
    GameObject* list = PageConstructHero::Main()->contentPet.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->transform().childCount(), 4);
    for (int i = 0; i < list->transform().childCount(); ++i) {
        GameObject* item = list->transform().GetChild(i)->gameObject();
        Transform* badge = item->transform().Find("Sale");
        ASSERT_NE(badge, nullptr) << item->name();
        EXPECT_FALSE(badge->gameObject()->activeInHierarchy()) << item->name() << " shows SALE";
    }
}

}  // namespace
}  // namespace td::test
