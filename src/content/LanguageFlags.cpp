// Flag painting: each flag is a colour function over a 3 x 2 card (x to
// the right, y down), sampled 4 x 4 times per pixel so edges stay smooth at
// the small sizes the list shows them at.
#include "content/LanguageFlags.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawBuilder.h"
#include "engine/ui/UIDrawList.h"
#include "ui/AllLanguages.h"

namespace td {

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb Hex(uint32_t v) { return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f}; }

constexpr Rgb kWhite = Hex(0xffffff);
constexpr Rgb kBlack = Hex(0x000000);
constexpr float kW = 3, kH = 2;  // the card, in flag units

// Signed distance of (x, y) from the line through a and b; with y down,
// positive on the side a -> b turns away from (above a line drawn left to
// right).
float LineDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    return ((x - ax) * dy - (y - ay) * dx) / std::sqrt(dx * dx + dy * dy);
}

// Inside a five-pointed star centred at (cx, cy) with outer radius r, one
// point towards `angle` (radians, 0 = up, clockwise).
bool InStar(float x, float y, float cx, float cy, float r, float angle = 0) {
    constexpr float kPi = 3.14159265f;
    const float inner = r * 0.381966f;  // the regular star's inner radius
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const float a = angle + i * kPi / 5;
        const float rr = (i % 2 == 0) ? r : inner;
        px[i] = cx + rr * std::sin(a);
        py[i] = cy - rr * std::cos(a);
    }
    bool in = false;  // even-odd crossings
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
    return in;
}

bool InDisc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

Rgb HorizontalThirds(float y, Rgb top, Rgb middle, Rgb bottom) {
    return y < kH / 3 ? top : (y < kH * 2 / 3 ? middle : bottom);
}

Rgb UnionFlag(float x, float y) {
    constexpr Rgb kBlue = Hex(0x012169), kRed = Hex(0xc8102e);
    const float k = kH / 30;  // the flag's own 60 x 30 grid, squeezed to the card
    const float cx = kW / 2, cy = kH / 2;
    // The red cross on its white border.
    const float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
    if (ax < 3 * k || ay < 3 * k) return kRed;
    if (ax < 5 * k || ay < 5 * k) return kWhite;
    // The saltire: white bands along both diagonals, the red in each arm
    // set off to one side so the four arms turn like a pinwheel.
    const float d1 = LineDistance(x, y, 0, 0, kW, kH);  // top left to bottom right
    const float d2 = LineDistance(x, y, 0, kH, kW, 0);  // bottom left to top right
    const bool left = x < cx, top = y < cy;
    if (std::fabs(d1) < 3 * k) {
        // Top-left arm: red on the lower side; bottom-right arm: the upper side.
        const bool red = (left && top) ? (d1 < 0 && d1 > -2 * k) : (!left && !top) ? (d1 > 0 && d1 < 2 * k) : false;
        return red ? kRed : kWhite;
    }
    if (std::fabs(d2) < 3 * k) {
        // Top-right arm: red towards the top edge; bottom-left: the bottom edge.
        const bool red = (!left && top) ? (d2 > 0 && d2 < 2 * k) : (left && !top) ? (d2 < 0 && d2 > -2 * k) : false;
        return red ? kRed : kWhite;
    }
    return kBlue;
}

Rgb Portugal(float x, float y) {
    constexpr Rgb kGreen = Hex(0x046a38), kRed = Hex(0xda291c), kYellow = Hex(0xffe900);
    const float seam = kW * 2 / 5;
    const float r = std::hypot(x - seam, y - kH / 2);
    // The shield: white rim, red body, a white heart with blue dots
    // reduced to one small blue square.
    const float sx = std::fabs(x - seam), sy = y - kH / 2;
    if (sx < 0.22f && sy > -0.26f && sy < 0.24f) {
        if (sx < 0.16f && sy > -0.20f && sy < 0.18f) {
            if (sx < 0.09f && sy > -0.10f && sy < 0.08f)
                return (sx < 0.045f && std::fabs(sy + 0.01f) < 0.045f) ? Hex(0x003399) : kWhite;
            return kRed;
        }
        return kWhite;
    }
    // The armillary sphere as a golden ring with its band.
    if (r < 0.46f && r > 0.36f) return kYellow;
    if (r < 0.36f && std::fabs(y - kH / 2 - 0.02f) < 0.035f) return kYellow;
    return x < seam ? kGreen : kRed;
}

Rgb SaudiArabia(float x, float y) {
    constexpr Rgb kGreen = Hex(0x006c35);
    // The sword under the words: a blade, a hilt on the fly side.
    if (x > 0.78f && x < 2.15f && std::fabs(y - 1.42f) < 0.035f) return kWhite;
    if (x > 2.05f && x < 2.35f && std::fabs(y - 1.42f) < 0.06f) return kWhite;
    if (std::fabs(x - 2.08f) < 0.025f && std::fabs(y - 1.42f) < 0.12f) return kWhite;
    // The creed, drawn as a line of upright strokes on a joining stroke,
    // which is how the script reads from afar.
    const float base = 1.05f;
    if (x > 0.62f && x < 2.38f) {
        if (std::fabs(y - base) < 0.028f) return kWhite;
        const float t = (x - 0.62f) / 0.11f;
        const int n = static_cast<int>(t);
        const float f = t - n;
        static constexpr float kTall[16] = {0.45f, 0.18f, 0.38f, 0.5f, 0.12f, 0.42f, 0.25f, 0.48f,
                                            0.15f, 0.4f,  0.3f,  0.5f, 0.2f,  0.44f, 0.16f, 0.36f};
        if (n < 16 && f > 0.42f && f < 0.62f && y < base && y > base - kTall[n]) return kWhite;
        if (n < 16 && n % 3 == 1 && std::fabs(f - 0.5f) < 0.14f && std::fabs(y - (base + 0.12f)) < 0.035f)
            return kWhite;  // the dots under the letters
    }
    return kGreen;
}

Rgb Korea(float x, float y) {
    constexpr Rgb kRed = Hex(0xcd2e3a), kBlue = Hex(0x0047a0);
    const float cx = kW / 2, cy = kH / 2;
    const float len = std::hypot(kW, kH);
    const float ux = kW / len, uy = kH / len;  // along the top-left to bottom-right diagonal
    const float dx = x - cx, dy = y - cy;
    // The circle: split along the diagonal, red above, blue below, each
    // half swelling into the other at one end.
    const float r = 0.5f;
    if (dx * dx + dy * dy <= r * r) {
        const float a = dx * ux + dy * uy;  // along the diagonal, towards the fly
        const float b = dx * uy - dy * ux;  // across it, positive towards the top
        if (InDisc(a, b, -r / 2, 0, r / 2)) return kRed;
        if (InDisc(a, b, r / 2, 0, r / 2)) return kBlue;
        return b > 0 ? kRed : kBlue;
    }
    // The four trigrams, each three bars across its diagonal: heaven (top
    // left, all whole), earth (bottom right, all broken), water (top right,
    // broken - whole - broken), fire (bottom left, whole - broken - whole).
    struct Trigram {
        float dirX, dirY;
        bool whole[3];
    };
    const float vx = kW / len, vy = -kH / len;  // bottom left to top right
    const Trigram grams[4] = {
        {-ux, -uy, {true, true, true}},
        {ux, uy, {false, false, false}},
        {vx, vy, {false, true, false}},
        {-vx, -vy, {true, false, true}},
    };
    for (const Trigram& g : grams) {
        const float gx = cx + g.dirX * 0.82f, gy = cy + g.dirY * 0.82f;
        const float along = (x - gx) * g.dirX + (y - gy) * g.dirY;  // out from the centre
        const float across = (x - gx) * -g.dirY + (y - gy) * g.dirX;
        if (std::fabs(across) > 0.25f || std::fabs(along) > 0.165f) continue;
        const float t = (along + 0.165f) / 0.33f * 5;  // bar, gap, bar, gap, bar
        const int slot = std::min(4, static_cast<int>(t));
        if (slot % 2 == 1) return kWhite;
        if (!g.whole[slot / 2] && std::fabs(across) < 0.03f) return kWhite;
        return kBlack;
    }
    return kWhite;
}

Rgb China(float x, float y) {
    constexpr Rgb kRed = Hex(0xee1c25), kYellow = Hex(0xffff00);
    const float k = kW / 30;  // the flag's 30 x 20 grid
    if (InStar(x, y, 5 * k, 5 * k, 3 * k)) return kYellow;
    const float small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const auto& s : small) {
        // Each small star points one tip at the big star's centre.
        const float angle = std::atan2(5 - s[0], -(5 - s[1]));
        if (InStar(x, y, s[0] * k, s[1] * k, k, angle)) return kYellow;
    }
    return kRed;
}

Rgb Sample(int language, float x, float y) {
    switch (language) {
        case 0:
            return UnionFlag(x, y);
        case 1:
            return HorizontalThirds(y, kWhite, Hex(0x0039a6), Hex(0xd52b1e));
        case 2:
            return x < kW / 3 ? Hex(0x0055a4) : (x < kW * 2 / 3 ? kWhite : Hex(0xef4135));
        case 3:
            return HorizontalThirds(y, kBlack, Hex(0xdd0000), Hex(0xffce00));
        case 4:
            return (y < kH / 4 || y >= kH * 3 / 4) ? Hex(0xaa151b) : Hex(0xf1bf00);
        case 5:
            return Portugal(x, y);
        case 6:
            return SaudiArabia(x, y);
        case 7:
            return InDisc(x, y, kW / 2, kH / 2, kH * 0.3f) ? Hex(0xbc002d) : kWhite;
        case 8:
            return Korea(x, y);
        case 9:
            return China(x, y);
        case 10:
            return InStar(x, y, kW / 2, kH / 2, 0.6f) ? Hex(0xffff00) : Hex(0xda251d);
        default:
            return Hex(0x8a8a8a);
    }
}

// Coverage of the card with its rounded corners at (x, y).
float CardCoverage(float x, float y) {
    constexpr float r = 0.2f;
    const float qx = std::max(std::fabs(x - kW / 2) - (kW / 2 - r), 0.0f);
    const float qy = std::max(std::fabs(y - kH / 2) - (kH / 2 - r), 0.0f);
    return qx * qx + qy * qy <= r * r ? 1.0f : 0.0f;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

FlagPixels DrawLanguageFlag(int language, int width, int height) {
    if (language < 0 || language >= AllLanguages::kCount)
        TD_LOG_WARN("lang", "no flag for language %d; a blank card is drawn", language);
    FlagPixels out;
    out.width = std::max(width, 3);
    out.height = std::max(height, 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    constexpr int kSub = 4;
    for (int py = 0; py < out.height; ++py) {
        for (int px = 0; px < out.width; ++px) {
            float r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const float x = (px + (sx + 0.5f) / kSub) * kW / out.width;
                    const float y = (py + (sy + 0.5f) / kSub) * kH / out.height;
                    const Rgb c = Sample(language, x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    cover += CardCoverage(x, y);
                }
            // The colour is the full average even where the corner cuts the
            // pixel, so filtering never pulls a dark rim into the edge.
            constexpr float n = kSub * kSub;
            uint8_t* p = &out.rgba[(static_cast<size_t>(py) * out.width + px) * 4];
            p[0] = Byte(r / n);
            p[1] = Byte(g / n);
            p[2] = Byte(b / n);
            p[3] = Byte(cover / n);
        }
    }
    return out;
}

std::shared_ptr<const Sprite> MakeLanguageFlag(int language, int width, int height) {
    FlagPixels pixels = DrawLanguageFlag(language, width, height);
    auto tex = std::make_shared<UITexture>();
    tex->id = NewUITextureId();
    tex->width = pixels.width;
    tex->height = pixels.height;
    tex->channels = 4;
    tex->pixels = std::move(pixels.rgba);
    tex->version = 1;
    return Sprite::FromTexture(std::move(tex));
}

std::vector<std::shared_ptr<const Sprite>> MakeLanguageFlags() {
    std::vector<std::shared_ptr<const Sprite>> flags;
    for (int i = 0; i < AllLanguages::kCount; ++i) flags.push_back(MakeLanguageFlag(i));
    return flags;
}

}  // namespace td
