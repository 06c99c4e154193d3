// The painted flags: each language gets its own flag, the right way up and
// round, on a card with rounded corners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "content/LanguageFlags.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"
#include "ui/AllLanguages.h"

namespace td {
namespace {

// Paints flags into plain RGBA buffers and reads single pixels back, so no window or renderer
// takes part. Sample points are fractions of the card, turned into a pixel by At and judged by Is
// against loose colour bounds. The other tests look at whole buffers, for repeated pictures, alpha
// at the edges and sizes, and at the sprites made from them. This size is the one used for the
// colour samples.
constexpr int kW = 96, kH = 64;

// Held as int and not as bytes, so that a failure message prints numbers where uint8_t would print
// characters.
struct Px {
    int r, g, b, a;
};

Px At(const FlagPixels& f, float fx, float fy) {
    // Fractions are cut down to whole pixels, rows counted from the top. (0.5, 0.5) on a 96 by 64
    // card is x 48, y 32, byte (32 * 96 + 48) * 4 = 12480. Both fractions must stay below 1, since
    // 1 is already one pixel past the end.
    const int x = static_cast<int>(fx * f.width), y = static_cast<int>(fy * f.height);
    const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Colours by name, loose enough for any shade of the flag's colour.
bool Is(const Px& p, const std::string& name) {
    // Every channel must lie less than 70 away, so white means all three above 185 and black all
    // three below 70.
    auto near = [&](int r, int g, int b) {
        return std::abs(p.r - r) < 70 && std::abs(p.g - g) < 70 && std::abs(p.b - b) < 70;
    };
    if (name == "white") return near(255, 255, 255);
    if (name == "black") return near(0, 0, 0);
    if (name == "red") return p.r > 150 && p.g < 70 && p.b < 80;
    if (name == "blue") return p.b > 100 && p.r < 60 && p.g < 110;
    if (name == "green") return p.g > 80 && p.r < 40 && p.b < 90;
    if (name == "yellow") return p.r > 200 && p.g > 170 && p.b < 60;
    // A colour name misspelt in the table is reported as such, and not just as a wrong pixel.
    ADD_FAILURE() << "no colour " << name;
    return false;
}

TEST(LanguageFlags, EachLanguageShowsItsFlagTheRightWayUp) {
    // Points as fractions of the card from its top-left corner.
    const struct {
        const char* code;
        float x, y;
        const char* colour;
    } cases[] = {
        {"EN", 0.5f, 0.5f, "red"},
        {"EN", 0.35f, 0.1f, "blue"},
        {"EN", 0.5f, 0.1f, "red"},
        {"EN", 0.25f, 0.5f, "red"},
        {"EN", 0.4f, 0.38f, "white"},
        // The saltire's red turns like a pinwheel: below the diagonal in the
        // upper hoist, above it in the upper fly.
        {"EN", 0.187f, 0.229f, "red"},
        {"EN", 0.213f, 0.171f, "white"},
        {"EN", 0.787f, 0.171f, "red"},
        {"EN", 0.813f, 0.229f, "white"},
        {"RU", 0.5f, 0.15f, "white"},
        {"RU", 0.5f, 0.5f, "blue"},
        {"RU", 0.5f, 0.85f, "red"},
        {"FR", 0.15f, 0.5f, "blue"},
        {"FR", 0.5f, 0.5f, "white"},
        {"FR", 0.85f, 0.5f, "red"},
        {"DE", 0.5f, 0.15f, "black"},
        {"DE", 0.5f, 0.5f, "red"},
        {"DE", 0.5f, 0.85f, "yellow"},
        {"ES", 0.5f, 0.1f, "red"},
        {"ES", 0.7f, 0.5f, "yellow"},
        {"ES", 0.5f, 0.9f, "red"},
        {"PT", 0.1f, 0.5f, "green"},
        {"PT", 0.85f, 0.5f, "red"},
        {"PT", 0.4f, 0.295f, "yellow"},
        {"SA", 0.1f, 0.2f, "green"},
        {"SA", 0.5f, 0.71f, "white"},
        {"SA", 0.5f, 0.9f, "green"},
        {"JP", 0.5f, 0.5f, "red"},
        {"JP", 0.15f, 0.5f, "white"},
        {"JP", 0.5f, 0.1f, "white"},
        {"KR", 0.5f, 0.35f, "red"},
        {"KR", 0.5f, 0.65f, "blue"},
        {"KR", 0.5f, 0.1f, "white"},
        {"KR", 0.273f, 0.27f, "black"},
        {"KR", 0.727f, 0.73f, "white"},  // earth's bars are broken in the middle
        {"CN", 0.167f, 0.25f, "yellow"},
        {"CN", 0.8f, 0.8f, "red"},
        {"CN", 0.6f, 0.2f, "red"},
        {"VN", 0.5f, 0.5f, "yellow"},
        {"VN", 0.5f, 0.3f, "yellow"},
        {"VN", 0.1f, 0.1f, "red"},
        {"VN", 0.5f, 0.75f, "red"},  // between the two lower points
    };
    for (const auto& c : cases) {
        const int lang = AllLanguages::IndexOfCode(c.code);
        ASSERT_GE(lang, 0) << c.code;
        const FlagPixels flag = DrawLanguageFlag(lang, kW, kH);
        // The saltire samples sit close to the diagonal, where y is x * 64 / 96. The first lands
        // on pixel (17, 14), below the diagonal's 11.3 at that column; the second on (20, 10),
        // above its 13.3. Moving a point by a few pixels can change which stripe it hits.
        const Px p = At(flag, c.x, c.y);
        EXPECT_TRUE(Is(p, c.colour)) << c.code << " at (" << c.x << ", " << c.y << ") is " << p.r << "," << p.g << ","
                                     << p.b << ", not " << c.colour;
        EXPECT_EQ(p.a, 255) << c.code;
    }
}

TEST(LanguageFlags, NoTwoLanguagesShareAFlag) {
    std::set<std::string> seen;
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        const FlagPixels f = DrawLanguageFlag(i, 24, 16);
        // The whole buffer serves as the key, and insert reports false when it was there before.
        // Only pictures equal in every byte count as repeats.
        EXPECT_TRUE(seen.insert(std::string(f.rgba.begin(), f.rgba.end())).second)
            << AllLanguages::kLanguages[i].code << " repeats an earlier flag";
    }
}

TEST(LanguageFlags, CardHasRoundedCornersAndTheAskedSize) {
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        const FlagPixels f = DrawLanguageFlag(i, 60, 40);
        ASSERT_EQ(f.width, 60);
        ASSERT_EQ(f.height, 40);
        ASSERT_EQ(f.rgba.size(), 60u * 40u * 4u);
        // Offset 3 in a pixel is its alpha. For the last corner, (39 * 60 + 59) * 4 + 3 = 9599 is
        // the final byte of the 9600.
        for (auto [x, y] : {std::pair{0, 0}, {59, 0}, {0, 39}, {59, 39}})
            EXPECT_EQ(f.rgba[(static_cast<size_t>(y) * 60 + x) * 4 + 3], 0) << i << " corner " << x << "," << y;
        // The card's centre; the line after it samples the left edge at half height.
        EXPECT_EQ(f.rgba[(20 * 60 + 30) * 4 + 3], 255) << i;
        EXPECT_EQ(f.rgba[(20 * 60 + 0) * 4 + 3], 255) << i << ": the edge is cut only at the corners";
    }
    // Too small to paint is raised to the smallest card, not left empty.
    const FlagPixels tiny = DrawLanguageFlag(0, 0, -5);
    // Zero by minus five becomes 3 by 2, the same proportion as the other sizes asked for here.
    EXPECT_EQ(tiny.width, 3);
    EXPECT_EQ(tiny.height, 2);
    EXPECT_EQ(tiny.rgba.size(), 3u * 2u * 4u);
}

TEST(LanguageFlags, SpritesOwnTheirTexturesOnePerLanguage) {
    const auto flags = MakeLanguageFlags();
    ASSERT_EQ(static_cast<int>(flags.size()), AllLanguages::kCount);
    std::set<uint32_t> ids;
    for (const auto& s : flags) {
        ASSERT_TRUE(s && s->texture);
        // The texture drawn and the texture owned must be one object, so that the sprite itself
        // keeps alive what it shows.
        EXPECT_EQ(s->texture, s->ownedTexture.get());
        EXPECT_EQ(s->texture->channels, 4);
        EXPECT_EQ(s->texture->pixels.size(), static_cast<size_t>(s->texture->width) * s->texture->height * 4);
        EXPECT_FLOAT_EQ(s->size.x, static_cast<float>(s->texture->width));
        ids.insert(s->texture->id);
    }
    EXPECT_EQ(static_cast<int>(ids.size()), AllLanguages::kCount) << "each flag its own texture id";
}

}  // namespace
}  // namespace td
