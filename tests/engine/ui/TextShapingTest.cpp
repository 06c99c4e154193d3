// The FreeType/HarfBuzz engine with the Noto fonts: every language's sample
// shapes with no missing glyph, Arabic joins and runs right to left,
// Vietnamese marks stack, CJK wraps per character; plus a picture of all
// eleven lines, drawn by the interface and rasterized on the CPU.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/SoftRaster.h"
#include "engine/ui/UIDrawBuilder.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/text/FreeTypeTextEngine.h"

namespace td {
namespace {

// Pairs a language code, as FontLibrary::ForLanguage takes it, with a sentence in that language.
// Both strings are literals, so a Sample can be copied or pointed to freely.
struct Sample {
    const char* lang;
    const char* text;
};
// The order matters as well as the content: the picture test at the end walks indices 0 to 10,
// outlines entry 0, gives entry 3 a gradient and replaces the text of entry 5. Adding or moving a
// language means checking those indices too.
const Sample kSamples[] = {
    {"en", "Collect coins and keys to win!"},
    {"ru", "Собери монеты и ключи, чтобы победить!"},
    {"fr", "Ramassez les pièces et les clés : à vous !"},
    {"de", "Sammle Münzen und Schlüssel für größere Preise!"},
    {"es", "¡Recoge monedas y llaves para ganar!"},
    {"pt", "Colete moedas e chaves para ganhar prêmios!"},
    {"ar", "اجمع العملات والمفاتيح للفوز 300 مرة!"},
    {"ja", "コインと鍵を集めて勝利しよう！"},
    {"ko", "코인과 열쇠를 모아 승리하세요!"},
    {"zh", "收集金币和钥匙来赢得胜利！"},
    {"vi", "Thu thập đồng xu và chìa khóa để chiến thắng!"},
};

// Each test gets a new engine with nothing shaped yet. Every call to Lay writes its result into
// the same `out`, so a test that compares two layouts has to copy the first one's numbers before
// it lays out the second.
class Shaping : public ::testing::Test {
protected:
    FreeTypeTextEngine engine;
    TextLayout out;

    // With maxWidth left at 0 the samples are expected to stay on one line; the wrapping test
    // passes a real width.
    void Lay(const std::string& text, Font font, float px = 32, float maxWidth = 0) {
        TextLayoutRequest r;
        r.text = text;
        r.font = font;
        r.pixelSize = px;
        r.maxWidth = maxWidth;
        engine.Layout(r, out);
    }
    // Ink box of the glyphs drawn for code points [from, to) of the text.
    Rect2 Ink(const std::string& text, uint32_t fromByte, uint32_t toByte) {
        // The box starts inside out, so the first matching quad sets all four sides. If no quad
        // matches it stays inside out, with a minimum of 1e9, and the checks that want ink higher
        // than some line then fail instead of passing by accident.
        Rect2 b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const GlyphQuad& q : out.quads)
            if (q.source >= fromByte && q.source < toByte) {
                b.min.x = std::min(b.min.x, q.x0);
                b.min.y = std::min(b.min.y, q.y0);
                b.max.x = std::max(b.max.x, q.x1);
                b.max.y = std::max(b.max.y, q.y1);
            }
        return b;
    }
};

TEST_F(Shaping, EveryLanguageShapesWithBothOfItsFonts) {
    ASSERT_TRUE(engine.ok());
    for (const Sample& s : kSamples)
        for (FontRole role : {FontRole::A, FontRole::B}) {
            SCOPED_TRACE(testing::Message() << s.lang << (role == FontRole::A ? " A" : " B"));
            Font f = FontLibrary::ForLanguage(s.lang, role);
            ASSERT_FALSE(FontLibrary::Get(f).faces.empty());
            // An empty path means the font was not found on this machine. These are ASSERTs, so
            // the whole test stops here, since shaping without the font would only add a long list
            // of misleading failures.
            ASSERT_FALSE(FontLibrary::Get(f).faces[0].path.empty()) << "font file found";
            Lay(s.text, f);
            EXPECT_EQ(out.missingGlyphs, 0);
            // Glyph 0 is the font's "notdef" box. Looking at the glyph numbers themselves checks
            // the engine's missingGlyphs count by a second route.
            for (const auto& g : engine.lastShaped()) EXPECT_NE(g.glyph, 0u) << "notdef for code point " << g.index;
            EXPECT_FALSE(out.quads.empty());
            EXPECT_EQ(out.lineCount, 1);
            // Most glyphs come from the language's own first face.
            int own = 0;
            for (const auto& g : engine.lastShaped()) own += g.face == 0;
            // Strictly more than 80 percent, kept in whole numbers: of 30 glyphs, 25 pass because
            // 250 > 240, while 24 fail because 240 is not. The rest may come from fallback faces,
            // for instance for punctuation.
            EXPECT_GT(own * 10, static_cast<int>(engine.lastShaped().size()) * 8);
            // Copied because the next Lay overwrites `out`.
            float w = out.width;
            Lay(std::string(s.text) + " 123", f);
            EXPECT_GT(out.width, w) << "measurement grows with the text";
        }
}

TEST_F(Shaping, ArabicJoinsAndRunsRightToLeft) {
    Font ar = FontLibrary::ForLanguage("ar", FontRole::A);
    // beh, yeh, teh: initial, medial and final forms.
    const std::string word = "بيت";
    Lay(word, ar);
    ASSERT_EQ(engine.lastShaped().size(), 3u);
    // In logical order, the order the letters are typed, so that a glyph's index finds its letter
    // although the glyphs themselves come in visual order.
    const char32_t letters[] = {0x0628, 0x064A, 0x062A};
    std::vector<uint32_t> visualIndex;
    for (const auto& g : engine.lastShaped()) {
        visualIndex.push_back(g.index);
        // The nominal glyph is what the font maps a code point to before any shaping. A joined
        // letter must differ from it, so equality here would mean the joining rules were not
        // applied.
        EXPECT_NE(g.glyph, engine.NominalGlyph(ar, letters[g.index])) << "contextual form of letter " << g.index;
    }
    EXPECT_EQ(visualIndex, (std::vector<uint32_t>{2, 1, 0})) << "the last letter is drawn leftmost";
    // The first letter's ink is at the right.
    Rect2 first = Ink(word, 0, 2), last = Ink(word, 4, 6);
    // Joined letters touch, so one pixel of overlap is allowed.
    EXPECT_GT(first.min.x, last.max.x - 1);

    // On its own a letter keeps its isolated form.
    Lay("ب", ar);
    ASSERT_EQ(engine.lastShaped().size(), 1u);
    // This is the counterpart of the check above: with no neighbour to join, shaping must leave
    // the nominal glyph alone.
    EXPECT_EQ(engine.lastShaped()[0].glyph, engine.NominalGlyph(ar, 0x0628));
}

TEST_F(Shaping, NumbersAndLatinInsideArabicKeepTheirOrder) {
    Font ar = FontLibrary::ForLanguage("ar", FontRole::B);
    // "You have 300 points": words, then the number, then a word.
    const std::string text = "لديك 300 نقطة KEY";
    std::u32string cps;
    DecodeUtf8(text, cps);
    Lay(text, ar);
    EXPECT_EQ(out.missingGlyphs, 0);
    std::vector<uint32_t> order;
    for (const auto& g : engine.lastShaped()) order.push_back(g.index);
    // Gives the place of a code point on the line, counted from the left. An index that no glyph
    // carries gives order.size(), to the right of everything.
    auto pos = [&](uint32_t idx) { return std::find(order.begin(), order.end(), idx) - order.begin(); };
    // Code point indices, not bytes: four letters and a space put the 3 at 5, three digits and a
    // space put the next word at 9, and its four letters and a space put the K at 14. Two of them
    // are asserted below, so that an edit to the text fails there and not in the order checks.
    const uint32_t digit0 = 5, nextWord = 9, key = 14;
    ASSERT_EQ(cps[digit0], U'3');
    ASSERT_EQ(cps[key], U'K');
    EXPECT_LT(pos(digit0), pos(digit0 + 1));
    EXPECT_LT(pos(digit0 + 1), pos(digit0 + 2)) << "digits read left to right";
    EXPECT_LT(pos(nextWord), pos(digit0)) << "the word after the number sits left of it";
    // From left to right the line should read: KEY, the second Arabic word, 300, the first Arabic
    // word. The paragraph runs right to left, while the digits and the Latin word keep their own
    // direction inside it.
    EXPECT_GT(pos(0), pos(digit0 + 2)) << "the first word is rightmost";
    EXPECT_LT(pos(key), pos(key + 1)) << "Latin reads left to right";
    EXPECT_LT(pos(key), pos(nextWord)) << "and, coming last, sits leftmost";
}

TEST_F(Shaping, VietnameseMarksStackAboveAndBelow) {
    Font vi = FontLibrary::ForLanguage("vi", FontRole::B);
    Lay("a", vi);
    // The bare letter is the yardstick for the marked ones. Here y grows downwards, so a mark
    // above lowers min.y and a mark below raises max.y.
    Rect2 plain = Ink("a", 0, 1);
    for (const std::string& s : {std::string("ậ"), std::string("a\xCC\xA3\xCC\x82")}) {  // composed, decomposed
        // The size tells the two spellings apart in a failure message: 3 bytes composed, 5
        // decomposed.
        SCOPED_TRACE(s.size());
        Lay(s, vi);
        EXPECT_EQ(out.missingGlyphs, 0);
        for (const auto& g : engine.lastShaped()) EXPECT_NE(g.glyph, 0u);
        // The range covers the whole string, since the decomposed spelling may be drawn as several
        // quads that start at different bytes.
        Rect2 ink = Ink(s, 0, static_cast<uint32_t>(s.size()));
        EXPECT_LT(ink.min.y, plain.min.y - 4) << "circumflex above";
        EXPECT_GT(ink.max.y, plain.max.y + 2) << "dot below";
    }
    // Two marks above one letter stack rather than overlap: ắ is taller than ă.
    Lay("ă", vi);
    // The letter with a breve alone takes two bytes and the one with breve and acute three, hence
    // the two ranges. Only the top edge is kept, because the next Lay replaces the quads.
    float breve = Ink("ă", 0, 2).min.y;
    Lay("ắ", vi);
    EXPECT_LT(Ink("ắ", 0, 3).min.y, breve - 2);
}

TEST_F(Shaping, CjkWrapsBetweenCharactersWithoutSpaces) {
    for (const char* lang : {"ja", "zh"}) {
        SCOPED_TRACE(lang);
        Font f = FontLibrary::ForLanguage(lang, FontRole::B);
        const Sample* s = nullptr;
        for (const Sample& k : kSamples)
            if (std::string(k.lang) == lang) s = &k;
        // The limit is 144 pixels. A full-width character is as wide as the font size, so four fit
        // in 128 and a fifth would need 160. The 13 characters of the Chinese sample therefore
        // need at least four lines, and the check below leaves some room.
        Lay(s->text, f, 32, 32 * 4.5f);
        EXPECT_GE(out.lineCount, 3);
        // The small allowance is for float rounding only.
        for (float w : out.lineWidths) EXPECT_LE(w, 32 * 4.5f + 0.01f);
        std::set<int> lines;
        for (const GlyphQuad& q : out.quads) lines.insert(q.line);
        // Counts the lines that really hold glyphs, so a break that leaves an empty line shows up
        // as a mismatch.
        EXPECT_EQ(static_cast<int>(lines.size()), out.lineCount);
        EXPECT_NEAR(out.height, out.lineCount * out.lineHeight, 0.01f);
    }
}

TEST_F(Shaping, EachCjkLanguageUsesItsOwnFaceOfTheCollection) {
    // The same Han character has regional glyphs.
    const char32_t zhi = 0x76F4;
    uint32_t ja = engine.NominalGlyph(FontLibrary::ForLanguage("ja", FontRole::B), zhi);
    uint32_t zh = engine.NominalGlyph(FontLibrary::ForLanguage("zh", FontRole::B), zhi);
    // Both must exist first: if one font lacked the character, its 0 would also differ from the
    // other's glyph and the comparison would prove nothing.
    EXPECT_NE(ja, 0u);
    EXPECT_NE(zh, 0u);
    EXPECT_NE(ja, zh);
    // The index picks a face inside a collection file and counts from 0, so Korean must use the
    // second face.
    EXPECT_EQ(FontLibrary::Get(FontLibrary::ForLanguage("ko", FontRole::A)).faces[0].index, 1);
}

// Where a face is fetched on need (the browser): a name in a script no
// face here has asks for its face once, in the font's weight, and shows once
// the file has arrived.
TEST(FaceFetch, AMissingScriptFaceIsAskedForOnceAndUsedWhenItArrives) {
    const std::string latin = FontLibrary::FindFile("NotoSans-Bold.ttf");
    const std::string hebrew = FontLibrary::FindFile("NotoSansHebrew-Bold.ttf");
    if (latin.empty() || hebrew.empty()) GTEST_SKIP() << "Noto Sans or Noto Sans Hebrew not installed";
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("td-face-fetch-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    FontDesc desc;
    desc.name = "fetch-test";
    desc.role = FontRole::A;
    desc.language = "en";
    // Only the Latin face is listed, so the Hebrew letters have to be found by looking further.
    desc.faces = {{latin, 0}};
    const Font font = FontLibrary::Register(desc);
    // Search paths and the fetcher belong to FontLibrary, not to this test, so they are saved here
    // and put back at the end. After this point the test uses EXPECT and no ASSERT, so that a
    // failed check still reaches the restoring lines.
    const std::vector<std::string> paths = FontLibrary::SearchPaths();
    FontLibrary::SetSearchPaths({dir.string()});
    FontLibrary::FaceArrived();  // forget faces looked up with the system's paths
    std::vector<std::string> asked;
    // The lambda refers to the local `asked`, so it must be taken out again before this function
    // returns.
    FontLibrary::SetFaceFetcher([&](const std::string& file) { asked.push_back(file); });

    FreeTypeTextEngine engine;
    TextLayout out;
    TextLayoutRequest req;
    // Two bytes for each of three Hebrew letters, then a space and two digits that the Latin face
    // can supply, which is why exactly three glyphs are missing below.
    req.text = "\xD7\x93\xD7\xA0\xD7\x99 42";  // Hebrew letters and digits
    req.font = font;
    engine.Layout(req, out);
    EXPECT_EQ(out.missingGlyphs, 3) << "the three Hebrew letters";
    // Laid out a second time while the face is still absent: the same gap must not produce a
    // second request.
    engine.Layout(req, out);
    EXPECT_EQ(asked, std::vector<std::string>{"NotoSansHebrew-Bold.ttf"}) << "asked once, the bold of a title font";

    const unsigned before = engine.generation();
    // The file has to be in the search directory before FaceArrived is called, because the next
    // layout looks for it there.
    fs::copy_file(hebrew, dir / "NotoSansHebrew-Bold.ttf");
    FontLibrary::FaceArrived();
    EXPECT_NE(engine.generation(), before) << "labels must lay out again";
    engine.Layout(req, out);
    EXPECT_EQ(out.missingGlyphs, 0);
    EXPECT_EQ(asked.size(), 1u);

    // The fetcher goes first, then the paths come back, and FaceArrived drops what was looked up
    // in the temporary directory before that directory is deleted.
    FontLibrary::SetFaceFetcher(nullptr);
    FontLibrary::SetSearchPaths(paths);
    FontLibrary::FaceArrived();
    fs::remove_all(dir);
}

TEST(ShapingAtlas, GlyphsAreCachedAndSpillOntoNewPages) {
    FreeTypeTextEngine engine(256, 64, 128);
    TextLayout out;
    TextLayoutRequest r;
    // Twenty different characters, so no glyph can be shared and every one needs room of its own
    // in the atlas.
    const std::string text = "收集金币和钥匙来赢得胜利直到最后一刻为止";
    r.text = text;
    r.font = FontLibrary::ForLanguage("zh", FontRole::A);
    r.pixelSize = 40;
    engine.Layout(r, out);
    EXPECT_GT(engine.atlas().pageCount(), 1);
    // The page count alone shows only that pages were made; collecting the textures shows that the
    // quads really point at more than one.
    std::set<const UITexture*> pages;
    for (const GlyphQuad& q : out.quads) {
        pages.insert(q.texture);
        ASSERT_NE(q.texture, nullptr);
        EXPECT_LE(q.tx + q.tw, q.texture->width);
        EXPECT_LE(q.ty + q.th, q.texture->height);
        // As many texels as pixels across: glyphs are drawn at the size they were rasterized,
        // without scaling.
        EXPECT_EQ(q.tw, static_cast<int>(q.x1 - q.x0));
    }
    EXPECT_GT(pages.size(), 1u);
    // The version moves when new glyphs are put into the atlas, so it serves here as a sign of
    // cache hits and misses.
    unsigned v = engine.atlas().version();
    engine.Layout(r, out);
    EXPECT_EQ(engine.atlas().version(), v) << "the same glyphs again come from the cache";
    r.pixelSize = 20;
    engine.Layout(r, out);
    EXPECT_GT(engine.atlas().version(), v) << "a new size rasterizes anew";
}

// Runs the real engine under the whole interface instead of calling Layout directly. The engine is
// registered by pointer before the base fixture is set up and unregistered after the base is torn
// down, so it is in place for as long as the interface exists.
class TextPicture : public test::UIFixture {
protected:
    FreeTypeTextEngine text;
    void SetUp() override {
        SetTextEngine(&text);
        test::UIFixture::SetUp();
    }
    void TearDown() override {
        test::UIFixture::TearDown();
        SetTextEngine(nullptr);
    }
    // The rectangle is in canvas units with y upwards, measured from the lower left corner of the
    // canvas. The label is returned so that the caller can set its font and colours before the
    // list is built.
    Label* AddLabel(const std::string& s, Rect2 at) {
        GameObject* o = engine->world().CreateObject("label", &canvasObj->transform());
        o->AddComponent<UIRect>()->SetPoint({0, 0}, at.size(), at.min, {0, 0});
        Label* l = o->AddComponent<Label>();
        l->text = s;
        return l;
    }
};

TEST_F(TextPicture, RichTextColoursReachTheVertices) {
    Label* l = AddLabel("<color=red>A</color>B", {{0, 0}, {200, 50}});
    l->font = FontLibrary::ForLanguage("en", FontRole::A);
    UIDrawList dl;
    ui->BuildDrawList(dl);
    // Two glyphs with four vertices each: the colour tags are consumed as markup and leave no
    // quads. A change of colour also needs no new command, because colour travels in the vertices.
    ASSERT_EQ(dl.vertices.size(), 8u);
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].texture, text.atlas().Page(0).id);
    // Glyphs left to right: A red, B the label's white.
    const UIVertex& a = dl.vertices[0];
    const UIVertex& b = dl.vertices[4];
    EXPECT_LT(a.x, b.x);
    EXPECT_EQ(a.r, 255);
    EXPECT_EQ(a.g, 0);
    // Green separates the two colours: red has none, while white has it in full.
    EXPECT_EQ(b.g, 255);
}

TEST_F(TextPicture, ElevenLinesDrawnReadably) {
    GameObject* panel = Box("panel", {10, 20}, {460, 760});
    Image* img = panel->GetComponent<Image>();
    img->color = Color::Hex(0xfff4dc);
    img->cornerRadius = 18;
    img->shadow = true;
    const float lineH = 64;
    std::vector<Label*> labels;
    for (int i = 0; i < 11; ++i) {
        const Sample& s = kSamples[i];
        Rect2 at{{20, 760 - lineH * (i + 1)}, {460, 760 - lineH * i}};
        Label* l = AddLabel(s.text, at);
        l->font = FontLibrary::ForLanguage(s.lang, i % 2 ? FontRole::B : FontRole::A);
        l->fontSize = 24;
        l->bestFit = true;
        l->color = Color::Hex(0x202040);
        labels.push_back(l);
    }
    // The looks the pages use: an outlined title, a gradient banner.
    labels[0]->color = {1, 1, 1, 1};
    labels[0]->outline = true;
    labels[0]->outlineWidth = 2;
    labels[0]->outlineColor = Color::Hex(0x803000);
    labels[3]->color = {1, 1, 1, 1};
    labels[3]->shadow = true;
    auto* gradient = labels[3]->gameObject()->AddComponent<UIGradient>();
    gradient->startColor = Color::Hex(0xffe040);
    gradient->endColor = Color::Hex(0xe03000);
    labels[5]->text = "Colete <color=#e02020>moedas</color> e <color=green>chaves</color>!";
    Frame();
    UIDrawList dl;
    ui->BuildDrawList(dl);
    test::SoftImage pic(480, 800, 0.55f, 0.75f, 0.9f);
    test::Rasterize(dl, pic);
    ASSERT_TRUE(pic.WritePng("text_samples.png"));
    // PWD may be unset, and a null pointer must not be passed to %s, hence the fallback to a dot.
    std::printf("wrote %s/text_samples.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");

    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(kSamples[i].lang);
        EXPECT_EQ(labels[i]->layout().missingGlyphs, 0);
        EXPECT_LE(labels[i]->lineCount(), 2) << "long sentences wrap, none overflows its band";
        // Ink: pixels well away from the panel colour, inside the line's band.
        int top = static_cast<int>(40 + lineH * i), bottom = static_cast<int>(40 + lineH * (i + 1));
        // The extremes start crossed over, so a band without ink gives a width of -480 and fails
        // the width check as well.
        int ink = 0, minX = 480, maxX = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 20; x < 460; ++x) {
                const float* p = pic.At(x, y);
                // Sums the differences of the three channels from the panel's fff4dc. The dark
                // text colour 202040 scores about 2.3. Plain white scores only about 0.18, so in
                // the first line it is the brown outline that counts as ink.
                if (std::fabs(p[0] - 1.0f) + std::fabs(p[1] - 0.957f) + std::fabs(p[2] - 0.863f) > 0.6f) {
                    ++ink;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        EXPECT_GT(ink, 300) << "text is drawn";
        EXPECT_GT(maxX - minX, 150) << "a whole sentence wide";
        // Centred: as much room left as right, give or take.
        EXPECT_NEAR((minX + maxX) / 2.0f, 240, 12);
    }
}

}  // namespace
}  // namespace td
