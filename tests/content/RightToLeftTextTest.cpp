// Arabic captions with the real fonts: the bold Arabic face keeps room for
// stacked marks (its lines are half as tall again as the Latin ones), and
// a caption that fits its box in English must not shrink in Arabic for
// that room alone. The rankings page's "SCORE" is the one a player met
// at two thirds of its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/text/FreeTypeTextEngine.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"

namespace td::test {
namespace {

class RightToLeftTextTest : public MainSceneTest {
protected:
    FreeTypeTextEngine text;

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

    void Speak(const char* code) {
        GameObject* list = Find("ListLanguageBox");
        ASSERT_NE(list, nullptr);
        list->GetComponent<MessageListLanguage>()->ChangeLanguage(AllLanguages::IndexOfCode(code));
        Frames(2);
    }

    // How tall the label's glyphs are drawn (pixels).
    static float InkHeight(Label* l) {
        const TextLayout& t = l->layout();
        float top = 1e9f, bottom = -1e9f;
        for (const GlyphQuad& q : t.quads) {
            top = std::min(top, q.y0);
            bottom = std::max(bottom, q.y1);
        }
        return t.quads.empty() ? 0 : bottom - top;
    }

    struct Shrunk {
        std::string path, text;
        float shown, size;
    };
    static std::string PathOf(GameObject* o, GameObject* root) {
        std::string p = o->name();
        for (Transform* t = o->transform().parent(); t && t->gameObject() != root; t = t->parent())
            p = t->gameObject()->name() + "/" + p;
        return p;
    }
    // One-line captions under `root` that shrank although their words fit
    // the box's width at full size: shrunk for the height of their lines.
    std::vector<Shrunk> ShrunkForHeight(GameObject* root) {
        std::vector<Shrunk> out;
        std::vector<Label*> labels;
        root->GetComponentsInChildren<Label>(labels, false);
        for (Label* l : labels) {
            if (l->text.empty() || !l->bestFit || l->wrap || !l->gameObject()->activeInHierarchy()) continue;
            if (l->text.find('\n') != std::string::npos || l->shownFontSize() >= l->fontSize) continue;
            const float ppu = l->gameObject()->GetComponentInParent<Canvas>()->scaleFactor();
            TextLayoutRequest req;
            req.text = l->parsedText().plain;
            req.font = l->font;
            req.pixelSize = std::round(l->fontSize * ppu);
            TextLayout full;
            GetTextEngine().Layout(req, full);
            const float width = l->gameObject()->GetComponent<UIRect>()->rect().width() * ppu;
            if (full.width <= width + 0.5f)
                out.push_back({PathOf(l->gameObject(), root), l->text, l->shownFontSize(), l->fontSize});
        }
        return out;
    }
};

TEST_F(RightToLeftTextTest, TheScoreCaptionReadsAsLargeInArabicAsInEnglish) {
    float english = 0;
    for (const char* code : {"EN", "SA"}) {
        SCOPED_TRACE(code);
        Speak(code);
        Page()->ButtonRankingClick();
        Frames(10);
        GameObject* caption = Find("TextScore", Modules::containAchievement.Get());
        ASSERT_NE(caption, nullptr);
        Label* l = caption->GetComponent<Label>();
        EXPECT_EQ(l->text, AllLanguages::Text("topScore", AllLanguages::IndexOfCode(code)));
        EXPECT_EQ(l->shownFontSize(), l->fontSize) << "shown at its own size";
        const float ink = InkHeight(l);
        if (english == 0)
            english = ink;
        else
            EXPECT_GE(ink, 0.9f * english) << "its letters as tall as the English ones";
        EXPECT_LE(l->layout().height, caption->GetComponent<UIRect>()->ScreenBounds().height() + 1);
        TapObject(Find("ButtonGoHome", Modules::containAchievement.Get()));
        Frames(3);
    }
}

// Across the menu, its settings and the rankings page, no Arabic caption
// gives up more size for its line's height than the same caption does in
// English, or than a pixel of rounding where English shrinks it for its
// width (the width may still shrink it).
TEST_F(RightToLeftTextTest, NoArabicCaptionShrinksMoreForItsLineHeightThanInEnglish) {
    std::map<std::string, float> english;
    int shrunk = 0;
    for (const char* code : {"EN", "SA"}) {
        SCOPED_TRACE(code);
        Speak(code);
        const bool arabic = std::string(code) == "SA";
        auto look = [&](const char* where, GameObject* root) {
            ASSERT_NE(root, nullptr) << where;
            for (const Shrunk& m : ShrunkForHeight(root)) {
                const std::string key = std::string(where) + "/" + m.path;
                if (!arabic) {
                    english[key] = m.shown;
                    continue;
                }
                ++shrunk;
                const auto e = english.find(key);
                // A caption English shrinks for its width alone: a pixel of
                // rounding between line and box is all the height may take.
                const float own = e == english.end() ? 0.9f * m.size : e->second;
                EXPECT_GE(m.shown, own) << key << " \"" << m.text << "\" at " << m.shown << " of " << m.size
                                        << ", not under " << own;
            }
        };
        Frames(20);
        look("menu", Find("ContainUIMenu"));
        BackKey();  // the settings
        Frames(20);
        look("settings", Find("MesSetting"));
        BackKey();
        Page()->ButtonRankingClick();
        Frames(20);
        look("rankings", Modules::containAchievement.Get());
        TapObject(Find("ButtonGoHome", Modules::containAchievement.Get()));
        Frames(3);
    }
    std::printf("Arabic captions shrunk for their height: %d\n", shrunk);
}

}  // namespace
}  // namespace td::test
