// Players' names in every script on the rankings board, laid out by the
// real text engine with the installed Noto faces: each row's name shows a
// real glyph for every character a reader sees (grapheme cluster), emoji
// sequences become one colour picture, and right-to-left names run right to
// left. No pixels are compared; the picture of the board is in docs/.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/ui/Graphemes.h"
#include "engine/ui/Label.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/text/FreeTypeTextEngine.h"
#include "services/PageAchievement.h"

namespace td::test {
namespace {

struct Name {
    const char* script;
    const char* text;
    bool rightToLeft = false;
    int pictures = 0;  // emoji clusters, each shaped to one colour glyph
};
const Name kNames[] = {
    {"Latin", "Zoë Müller"},
    {"Greek", "Νίκος Παπάς"},
    {"Cyrillic", "Иван Петров"},
    {"Hebrew with digits", "דניאל 42", true},
    {"Arabic with Arabic-Indic digits", "محمد ٣٤", true},
    {"Devanagari", "प्रिया शर्मा"},
    {"Thai", "สมชาย ใจดี"},
    {"Chinese", "王小明"},
    {"Japanese", "さくら"},
    {"Korean", "김민준"},
    {"Vietnamese", "Nguyễn Văn Anh"},
    {"Georgian", "ნინო"},
    {"Armenian", "Արամ"},
    {"Bengali", "অমিত"},
    {"Tamil", "கமலா"},
    {"Ethiopic", "አበበ"},
    // A flag, a waving hand with a skin tone, a family of three.
    {"emoji", "Ana \xF0\x9F\x87\xA7\xF0\x9F\x87\xB7\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD", false, 2},
    {"emoji family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 Family", false, 1},
    {"emoji in Arabic", "علي \xF0\x9F\x98\x80", true, 1},
};

// Emoji clusters: those with a picture character (flags, skin tones and
// the pictographs past U+1F000).
bool WantsPicture(const std::u32string& t, size_t s, size_t e) {
    for (size_t i = s; i < e; ++i)
        if (t[i] >= 0x1F000) return true;
    return false;
}

class BoardNamesTest : public MainSceneTest {
protected:
    FreeTypeTextEngine text;

    void SetUp() override {
        ASSERT_TRUE(text.ok());
        SetTextEngine(&text);
        Modules::gameGuide = "NO";
        Build(540, 960);
    }
    void TearDown() override {
        MainSceneTest::TearDown();
        SetTextEngine(nullptr);
    }
};

TEST_F(BoardNamesTest, EveryCharacterOfEveryNameHasARealGlyph) {
    GameObject* button = Find("ButtonRanking");
    ASSERT_NE(button, nullptr);
    Frames(10);
    TapObject(button);
    Frames(5);
    PageAchievement* page = PageAchievement::instance;
    ASSERT_NE(page, nullptr);
    // The board as the server sends it: name;avatar;score per line.
    std::string reply;
    int score = 9000;
    for (const Name& n : kNames) reply += std::string(n.text) + ";Null;" + std::to_string(score--) + "\n";
    page->BuildBoard(true, reply);
    Frames(2);
    GameObject* board = page->panelTopCountry.Get();
    ASSERT_NE(board, nullptr);
    Transform* content = board->transform().FindDeep("Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), static_cast<int>(std::size(kNames)));

    std::vector<uint8_t> starts;
    for (int row = 0; row < content->childCount(); ++row) {
        const Name& n = kNames[row];
        SCOPED_TRACE(n.script);
        Transform* nameT = content->GetChild(row)->Find("Name");
        ASSERT_NE(nameT, nullptr);
        Label* label = nameT->gameObject()->GetComponent<Label>();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->text, n.text) << "the row shows the name as sent";
        EXPECT_EQ(label->layout().missingGlyphs, 0);
        EXPECT_FALSE(label->layout().quads.empty());

        // The same text in the row's font, to see what was shaped.
        TextLayoutRequest req;
        req.text = label->text;
        req.font = label->font;
        req.pixelSize = 32;
        TextLayout out;
        text.Layout(req, out);
        std::u32string cps;
        DecodeUtf8(label->text, cps);
        GraphemeStarts(cps.data(), cps.size(), starts);
        const auto& shaped = text.lastShaped();
        for (const auto& g : shaped) EXPECT_NE(g.glyph, 0u) << "missing glyph for code point " << g.index;
        int clusters = 0, pictures = 0;
        for (size_t s = 0; s < cps.size(); ++clusters) {
            size_t e = NextGraphemeEnd(cps.data(), cps.size(), s);
            // Shaping may join clusters into one glyph (a Devanagari conjunct
            // with its vowel sign): the cluster is shown by the glyphs of
            // the shaped cluster that covers its first character.
            uint32_t cover = 0;
            bool covered = false;
            for (const auto& g : shaped)
                if (g.index <= s && (!covered || g.index > cover)) {
                    cover = g.index;
                    covered = true;
                }
            EXPECT_TRUE(covered) << "cluster " << clusters << " shaped to nothing";
            int glyphs = 0;
            for (const auto& g : shaped) glyphs += g.index >= s && g.index < e;
            if (WantsPicture(cps, s, e)) {
                EXPECT_EQ(glyphs, 1) << "emoji cluster " << clusters << " is not one picture";
                ++pictures;
            }
            s = e;
        }
        EXPECT_EQ(pictures, n.pictures);
        int colour = 0;
        for (const GlyphQuad& q : out.quads) colour += q.colour;
        EXPECT_EQ(colour, n.pictures) << "each emoji drawn once, in colour";

        // No hole in a name wider than a space: between words the gap is
        // a fraction of the size, emoji included.
        std::vector<std::pair<float, float>> spans;
        for (const GlyphQuad& q : out.quads) spans.push_back({q.x0, q.x1});
        std::sort(spans.begin(), spans.end());
        float reach = spans.empty() ? 0 : spans.front().second;
        for (const auto& [x0, x1] : spans) {
            EXPECT_LT(x0 - reach, 0.6f * req.pixelSize) << "a gap of " << x0 - reach << " px";
            reach = std::max(reach, x1);
        }

        // Right-to-left names: the first character drawn rightmost.
        if (n.rightToLeft) {
            ASSERT_FALSE(shaped.empty());
            EXPECT_GT(shaped.front().index, shaped.back().index) << "drawn left to right";
        }
    }
}

}  // namespace
}  // namespace td::test
