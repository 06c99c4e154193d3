// Icon painting: each icon is a few shapes given as signed distances over a
// square from -1 to 1 (y up), filled in order with a soft edge one pixel
// wide, over one dark outline around all of them, like a sticker.
#include "content/ItemIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "core/Modules.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawBuilder.h"
#include "engine/ui/UIDrawList.h"

namespace td {

namespace {

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }
P Rot(P p, float degrees) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

using Sdf = std::function<float(P)>;

struct Rgb {
    float r, g, b;
};
constexpr Rgb Hex(uint32_t v) { return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f}; }

constexpr Rgb kInk = Hex(0x24122e);  // the outline
constexpr Rgb kWhite = Hex(0xfffbf0);

// ---------------------------------------------------------------- shapes

Sdf Circle(P c, float r) {
    return [=](P p) { return Len(p - c) - r; };
}
Sdf Ring(P c, float r, float half) {
    return [=](P p) { return std::fabs(Len(p - c) - r) - half; };
}
// A box of half size h centred at c, turned by `degrees`, corners rounded by rad.
Sdf Box(P c, P h, float rad = 0, float degrees = 0) {
    return [=](P p) {
        const P q = Rot(p - c, degrees);
        const float dx = std::fabs(q.x) - h.x + rad, dy = std::fabs(q.y) - h.y + rad;
        const float outside = Len({std::max(dx, 0.0f), std::max(dy, 0.0f)});
        return outside + std::min(std::max(dx, dy), 0.0f) - rad;
    };
}
// A stroke from a to b, r thick on each side, round ends.
Sdf Segment(P a, P b, float r) {
    return [=](P p) {
        const P pa = p - a, ba = b - a;
        const float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Len({pa.x - ba.x * t, pa.y - ba.y * t}) - r;
    };
}
// A convex polygon, corners counter-clockwise.
Sdf Polygon(std::vector<P> v) {
    return [v](P p) {
        float d = -1e9f;
        for (size_t i = 0; i < v.size(); ++i) {
            const P a = v[i], b = v[(i + 1) % v.size()];
            const P e = b - a;
            const float n = Len(e);
            d = std::max(d, ((p.x - a.x) * e.y - (p.y - a.y) * e.x) / n);
        }
        return d;
    };
}
// Part of a ring from angle a0 to a1 (degrees, counter-clockwise from +x).
Sdf Arc(P c, float r, float half, float a0, float a1) {
    const float k = 3.14159265f / 180;
    const P e0{c.x + r * std::cos(a0 * k), c.y + r * std::sin(a0 * k)};
    const P e1{c.x + r * std::cos(a1 * k), c.y + r * std::sin(a1 * k)};
    return [=](P p) {
        float a = std::atan2(p.y - c.y, p.x - c.x) / k;
        while (a < a0) a += 360;
        if (a <= a1) return std::fabs(Len(p - c) - r) - half;
        return std::min(Len(p - e0), Len(p - e1)) - half;
    };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
Sdf Cut(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

// ---------------------------------------------------------------- painting

struct Layer {
    Sdf shape;
    Rgb colour;
    bool outlined = true;  // part of the silhouette the outline goes round
};

struct Canvas {
    int size;
    std::vector<float> r, g, b, a;
    explicit Canvas(int n) : size(n), r(n * n), g(n * n), b(n * n), a(n * n) {}

    template <class F>
    void Each(F&& f) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const P p{(x + 0.5f) / size * 2 - 1, 1 - (y + 0.5f) / size * 2};
                f(static_cast<size_t>(y * size + x), p);
            }
    }
    // Straight-alpha "over" of a colour with this much cover.
    void Over(size_t i, Rgb c, float cover) {
        if (cover <= 0) return;
        const float outA = cover + a[i] * (1 - cover);
        const auto mix = [&](float dst, float src) { return (src * cover + dst * a[i] * (1 - cover)) / outA; };
        r[i] = mix(r[i], c.r);
        g[i] = mix(g[i], c.g);
        b[i] = mix(b[i], c.b);
        a[i] = outA;
    }
    void Fill(const Sdf& s, Rgb c, float grow = 0) {
        const float px = 2.0f / size;
        Each([&](size_t i, P p) { Over(i, c, std::clamp(0.5f - (s(p) - grow) / px, 0.0f, 1.0f)); });
    }
};

IconPixels Paint(const std::vector<Layer>& layers, int size) {
    Canvas c(size);
    // The outline: the union of the outlined shapes, grown.
    Sdf all;
    for (const Layer& l : layers)
        if (l.outlined) all = all ? Union(all, l.shape) : l.shape;
    if (all) c.Fill(all, kInk, 0.09f);
    for (const Layer& l : layers) c.Fill(l.shape, l.colour);
    IconPixels out;
    out.size = size;
    out.rgba.resize(static_cast<size_t>(size) * size * 4);
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < c.a.size(); ++i) {
        out.rgba[i * 4 + 0] = byte(c.r[i]);
        out.rgba[i * 4 + 1] = byte(c.g[i]);
        out.rgba[i * 4 + 2] = byte(c.b[i]);
        out.rgba[i * 4 + 3] = byte(c.a[i]);
    }
    return out;
}

// ---------------------------------------------------------------- the icons

// An orange-red board seen from above at a slant, a white stripe and two
// blue jets under its tail.
std::vector<Layer> Hoverboard() {
    const Rgb deck = Hex(0xf95738), rim = Hex(0xb8321c), jet = Hex(0x5ec8f2);
    return {{Circle({-0.5f, -0.42f}, 0.17f), jet},
            {Circle({0.5f, -0.42f}, 0.17f), jet},
            {Box({0, -0.06f}, {0.86f, 0.3f}, 0.3f, -8), rim},
            {Box({0, 0.0f}, {0.8f, 0.25f}, 0.25f, -8), deck},
            {Box({0, 0.0f}, {0.52f, 0.06f}, 0.06f, -8), kWhite}};
}

// A green running shoe with a white sole and a wing at the heel.
std::vector<Layer> Sneakers() {
    const Rgb shoe = Hex(0x3fd16b), dark = Hex(0x1f8a43);
    return {{Polygon({{-0.55f, 0.05f}, {-0.7f, 0.3f}, {-0.95f, 0.2f}, {-0.9f, 0.02f}}), kWhite},
            {Polygon({{-0.5f, 0.2f}, {-0.75f, 0.55f}, {-1.0f, 0.42f}, {-0.9f, 0.2f}}), kWhite},
            {Box({0.02f, -0.46f}, {0.8f, 0.13f}, 0.12f), kWhite},
            {Union(Box({-0.28f, 0.0f}, {0.36f, 0.42f}, 0.18f), Box({0.25f, -0.18f}, {0.55f, 0.24f}, 0.22f)), shoe},
            {Segment({-0.28f, 0.22f}, {0.08f, -0.02f}, 0.05f), dark},
            {Segment({-0.18f, 0.02f}, {0.22f, -0.16f}, 0.05f), dark}};
}

// A red horseshoe magnet with silver poles, open side up.
std::vector<Layer> Magnet() {
    const Rgb red = Hex(0xe23b3b), steel = Hex(0xd8dde6);
    return {{Arc({0, -0.05f}, 0.5f, 0.22f, 180, 360), red},
            {Box({-0.5f, 0.3f}, {0.22f, 0.36f}), red},
            {Box({0.5f, 0.3f}, {0.22f, 0.36f}), red},
            {Box({-0.5f, 0.6f}, {0.22f, 0.14f}), steel},
            {Box({0.5f, 0.6f}, {0.22f, 0.14f}), steel}};
}

// Twin grey tanks on a strap, orange flames under them.
std::vector<Layer> Jetpack() {
    const Rgb tank = Hex(0x9aa4b5), light = Hex(0xd6dce6), flame = Hex(0xff8a1f), core = Hex(0xffe066);
    return {{Polygon({{-0.2f, -0.4f}, {-0.56f, -0.4f}, {-0.38f, -0.98f}}), flame},
            {Polygon({{0.56f, -0.4f}, {0.2f, -0.4f}, {0.38f, -0.98f}}), flame},
            {Polygon({{-0.26f, -0.42f}, {-0.5f, -0.42f}, {-0.38f, -0.72f}}), core, false},
            {Polygon({{0.5f, -0.42f}, {0.26f, -0.42f}, {0.38f, -0.72f}}), core, false},
            {Box({-0.38f, 0.12f}, {0.24f, 0.6f}, 0.22f), tank},
            {Box({0.38f, 0.12f}, {0.24f, 0.6f}, 0.22f), tank},
            {Box({0, 0.1f}, {0.2f, 0.12f}), Hex(0x4a5263)},
            {Box({-0.44f, 0.3f}, {0.06f, 0.3f}, 0.06f), light, false},
            {Box({0.32f, 0.3f}, {0.06f, 0.3f}, 0.06f), light, false}};
}

// A purple badge with a white "x2".
std::vector<Layer> Multiplier() {
    const Rgb badge = Hex(0x9b5de5);
    return {{Circle({0, 0}, 0.92f), badge},
            {Segment({-0.62f, 0.28f}, {-0.18f, -0.28f}, 0.09f), kWhite},
            {Segment({-0.62f, -0.28f}, {-0.18f, 0.28f}, 0.09f), kWhite},
            {Arc({0.32f, 0.2f}, 0.22f, 0.09f, -40, 180), kWhite},
            {Segment({0.49f, 0.06f}, {0.1f, -0.4f}, 0.09f), kWhite},
            {Segment({0.1f, -0.4f}, {0.56f, -0.4f}, 0.09f), kWhite}};
}

// A cable across the icon and a yellow handle hanging from its wheel.
std::vector<Layer> Cable() {
    const Rgb wire = Hex(0x4a5263), wheel = Hex(0x5ec8f2), grip = Hex(0xffc21a);
    return {{Segment({-0.95f, 0.62f}, {0.95f, 0.22f}, 0.06f), wire},
            {Circle({0, 0.42f}, 0.2f), wheel},
            {Circle({0, 0.42f}, 0.07f), wire, false},
            {Segment({0, 0.36f}, {0, -0.2f}, 0.07f), wire},
            {Segment({-0.55f, -0.3f}, {0.55f, -0.3f}, 0.13f), grip},
            {Segment({-0.36f, -0.2f}, {0, 0.0f}, 0.05f), wire, false},
            {Segment({0.36f, -0.2f}, {0, 0.0f}, 0.05f), wire, false}};
}

// A round blue bed on two legs, an arrow bouncing off it.
std::vector<Layer> Trampoline() {
    const Rgb frame = Hex(0x2f6fd6), bed = Hex(0x5ec8f2), arrow = Hex(0xffc21a);
    return {{Segment({-0.6f, -0.3f}, {-0.75f, -0.85f}, 0.08f), frame},
            {Segment({0.6f, -0.3f}, {0.75f, -0.85f}, 0.08f), frame},
            {Box({0, -0.25f}, {0.88f, 0.15f}, 0.15f), frame},
            {Box({0, -0.22f}, {0.72f, 0.07f}, 0.07f), bed},
            {Polygon({{0, 0.95f}, {-0.38f, 0.45f}, {0.38f, 0.45f}}), arrow},
            {Box({0, 0.24f}, {0.13f, 0.24f}), arrow}};
}

// A gold coin with a rim and a raised star.
std::vector<Layer> Coins() {
    const Rgb gold = Hex(0xffc21a), rim = Hex(0xd98e04), shine = Hex(0xfff1b0);
    std::vector<P> star;
    for (int i = 0; i < 10; ++i) {
        const float a = (90 + i * 36) * 3.14159265f / 180, r = i % 2 == 0 ? 0.5f : 0.22f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // The star is concave: five triangles from the centre to each point.
    Sdf starShape;
    for (int i = 0; i < 10; i += 2) {
        const P a = star[static_cast<size_t>((i + 9) % 10)], tip = star[static_cast<size_t>(i)],
                b = star[static_cast<size_t>((i + 1) % 10)];
        const Sdf arm = Polygon({{0, 0}, b, tip, a});
        starShape = starShape ? Union(starShape, arm) : arm;
    }
    return {{Circle({0, 0}, 0.9f), rim}, {Circle({0, 0}, 0.72f), gold}, {starShape, shine, false}};
}

// A light-blue key: a ring, a shaft and two teeth.
std::vector<Layer> Keys() {
    const Rgb key = Hex(0x5ec8f2);
    return {{Cut(Circle({-0.45f, 0.3f}, 0.42f), Circle({-0.45f, 0.3f}, 0.17f)), key},
            {Segment({-0.2f, 0.05f}, {0.72f, -0.65f}, 0.13f), key},
            {Segment({0.42f, -0.42f}, {0.62f, -0.18f}, 0.1f), key},
            {Segment({0.62f, -0.58f}, {0.82f, -0.36f}, 0.1f), key}};
}

// A red rocket climbing to the right, a flame behind it: the head start.
std::vector<Layer> HeadStart() {
    const Rgb body = Hex(0xf0f2f7), red = Hex(0xe23b3b), flame = Hex(0xff8a1f), glass = Hex(0x5ec8f2);
    const float turn = -45;
    const auto at = [&](P p) { return Rot(p, -turn); };
    return {{Polygon({at({-0.55f, 0.16f}), at({-0.55f, -0.16f}), at({-1.0f, 0.0f})}), flame},
            {Polygon({at({-0.5f, 0.2f}), at({-0.2f, 0.2f}), at({-0.5f, 0.55f})}), red},
            {Polygon({at({-0.2f, -0.2f}), at({-0.5f, -0.2f}), at({-0.5f, -0.55f})}), red},
            {Box({0, 0}, {0.55f, 0.24f}, 0.24f, turn), body},
            {Polygon({at({0.3f, 0.23f}), at({0.3f, -0.23f}), at({0.85f, 0.0f})}), red},
            {Circle(at({0.05f, 0}), 0.11f), glass, false}};
}

// A green arrow going up with a plus beside it: the score booster.
std::vector<Layer> ScoreBooster() {
    const Rgb green = Hex(0x3fb950), plus = Hex(0xffc21a);
    return {{Polygon({{-0.25f, 0.95f}, {-0.8f, 0.25f}, {0.3f, 0.25f}}), green},
            {Box({-0.25f, -0.25f}, {0.24f, 0.55f}), green},
            {Box({0.55f, -0.35f}, {0.36f, 0.11f}, 0.05f), plus},
            {Box({0.55f, -0.35f}, {0.11f, 0.36f}, 0.05f), plus}};
}

// A purple box with a gold band and a white question mark.
std::vector<Layer> MysteryBox() {
    const Rgb box = Hex(0x7b4fc9), lid = Hex(0x9b6fe9), band = Hex(0xffc21a);
    return {{Box({0, -0.2f}, {0.72f, 0.62f}, 0.08f), box},
            {Box({0, 0.45f}, {0.82f, 0.18f}, 0.08f), lid},
            {Box({0, 0.1f}, {0.12f, 0.9f}), band, false},
            {Arc({0, 0.0f}, 0.24f, 0.09f, -90, 180), kWhite, false},
            {Segment({0, -0.24f}, {0, -0.36f}, 0.09f), kWhite, false},
            {Circle({0, -0.6f}, 0.1f), kWhite, false}};
}

std::vector<Layer> LayersOf(IconKind kind) {
    switch (kind) {
        case IconKind::hoverboard: return Hoverboard();
        case IconKind::sneakers: return Sneakers();
        case IconKind::magnet: return Magnet();
        case IconKind::jetpack: return Jetpack();
        case IconKind::multiplier: return Multiplier();
        case IconKind::cable: return Cable();
        case IconKind::trampoline: return Trampoline();
        case IconKind::coins: return Coins();
        case IconKind::keys: return Keys();
        case IconKind::headStart: return HeadStart();
        case IconKind::scoreBooster: return ScoreBooster();
        case IconKind::mysteryBox: return MysteryBox();
    }
    return {};
}

}  // namespace

std::string_view IconName(IconKind kind) {
    static constexpr std::array<std::string_view, kIconKindCount> kNames = {
        "IconHoverboard", "IconSneakers", "IconMagnet", "IconJetpack",      "IconMultiplier", "IconCable",
        "IconTrampoline", "IconCoins",    "IconKeys",   "IconHeadStart", "IconScoreBooster", "IconMysteryBox"};
    return kNames[static_cast<size_t>(kind)];
}

IconPixels DrawIcon(IconKind kind, int size) { return Paint(LayersOf(kind), std::max(size, 8)); }

ImageRef MakeIcon(IconKind kind, int size) {
    IconPixels pixels = DrawIcon(kind, size);
    auto tex = std::make_shared<UITexture>();
    tex->id = NewUITextureId();
    tex->width = pixels.size;
    tex->height = pixels.size;
    tex->channels = 4;
    tex->pixels = std::move(pixels.rgba);
    tex->version = 1;
    return ImageRef(std::string(IconName(kind)), Sprite::FromTexture(std::move(tex)));
}

std::vector<ImageRef> ItemIconList() {
    std::vector<ImageRef> out;
    for (IconKind k : {IconKind::hoverboard, IconKind::sneakers, IconKind::magnet, IconKind::jetpack,
                       IconKind::multiplier, IconKind::cable, IconKind::trampoline})
        out.push_back(MakeIcon(k));
    return out;
}

std::vector<ImageRef> RewardIconList() {
    std::vector<ImageRef> out;
    for (IconKind k : {IconKind::coins, IconKind::keys, IconKind::hoverboard, IconKind::headStart,
                       IconKind::scoreBooster})
        out.push_back(MakeIcon(k));
    return out;
}

void RegisterItemIcons() {
    const auto empty = [](const std::vector<ImageRef>& list) {
        return std::none_of(list.begin(), list.end(), [](const ImageRef& i) { return i.sprite != nullptr; });
    };
    if (empty(Modules::listIconItem)) Modules::listIconItem = ItemIconList();
    if (empty(Modules::listIconBonus)) Modules::listIconBonus = RewardIconList();
    if (!Modules::iconHeadStart.sprite) Modules::iconHeadStart = MakeIcon(IconKind::headStart);
    if (!Modules::iconScoreBooster.sprite) Modules::iconScoreBooster = MakeIcon(IconKind::scoreBooster);
}

}  // namespace td
