/*
 * Draws an image as an optional soft shadow followed by a filled, rounded, nine-sliced or plain
 * body. Rounded corners and shadows sample one small coverage texture, computed on first use and
 * shared; the other bodies use the sprite's texture, or none. Populate tests Filled first, then
 * rounding, then Sliced, and returns from the first that applies. FilledRect and RadialPolygon
 * give it the shape of a partial fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIGradient.h"

namespace td {

// The raw pointer is read before the shared one is moved into the sprite, which then keeps the
// texture alive. A null texture leaves the size at its default.
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<UITexture> tex) {
    auto s = std::make_shared<Sprite>();
    s->texture = tex.get();
    if (tex) s->size = {static_cast<float>(tex->width), static_cast<float>(tex->height)};
    s->ownedTexture = std::move(tex);
    return s;
}

namespace {

// Layout of the shapes texture: two 64x64 cells side by side.
constexpr int kCell = 64;
constexpr float kTexRadius = 30;  // corner radius drawn in the cell
// The box is inset half a texel in its cell, so the arc ends 30.5 texels from the cell's edge and
// a border of 31 holds all of it.
constexpr float kTexBorder = 31;  // nine-slice border in texels (covers the arc)

// Signed distance to a rounded square centred on the origin: negative inside, 0 on the edge. With
// half 31.5 and radius 30 the centre gives -1.5 - 30 = -31.5.
float RoundBoxDistance(float px, float py, float half, float radius) {
    float qx = std::fabs(px) - (half - radius), qy = std::fabs(py) - (half - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

UITexture MakeShapes() {
    UITexture t{};
    t.id = NewUITextureId();
    t.width = 2 * kCell;
    t.height = kCell;
    t.channels = 1;
    t.version = 1;
    t.pixels.assign(static_cast<size_t>(t.width) * t.height, 0);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // Measured from texel centres. In a middle row x = 0 gives px = -31.5, right on the
            // edge: d is 0, coverage 0.5, and the stored byte 128.
            float px = x + 0.5f - kCell * 0.5f, py = y + 0.5f - kCell * 0.5f;
            float d = RoundBoxDistance(px, py, kCell * 0.5f - 0.5f, kTexRadius);
            // Panel: a one-texel antialiased edge.
            float a = Clamp01(0.5f - d);
            // Shadow: a smooth falloff across most of the border.
            float s = Clamp01(-d / (kTexBorder - 3));
            // Smoothstep flattens both ends of the ramp, which is 0 at the edge and reaches 1 at
            // 28 texels inside.
            s = s * s * (3 - 2 * s);
            t.pixels[static_cast<size_t>(y) * t.width + x] = static_cast<uint8_t>(std::lround(a * 255));
            t.pixels[static_cast<size_t>(y) * t.width + kCell + x] = static_cast<uint8_t>(std::lround(s * 255));
        }
    return t;
}

UVRect CellUV(int cell) {
    return {static_cast<float>(cell * kCell) / (2 * kCell), 0, static_cast<float>((cell + 1) * kCell) / (2 * kCell), 1};
}

// The border as a fraction of the whole texture: 31/128 across but 31/64 down, because two cells
// share the width.
Vec4 CellUVBorder() {
    float u = kTexBorder / (2 * kCell), v = kTexBorder / kCell;
    return {u, v, u, v};
}

}  // namespace

const UITexture& UIShapesTexture() {
    static const UITexture tex = MakeShapes();
    return tex;
}

// Cuts the end away from the fill origin; y grows upwards. From 0 to 200, a quarter filled from
// the right leaves 150 to 200. A radial fill gets the rect back whole.
Rect2 Image::FilledRect(const Rect2& r) const {
    float f = Clamp01(fillAmount);
    Rect2 o = r;
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == kFillRight)
            o.min.x = r.max.x - r.width() * f;
        else
            o.max.x = r.min.x + r.width() * f;
    } else if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == kFillTop)
            o.min.y = r.max.y - r.height() * f;
        else
            o.max.y = r.min.y + r.height() * f;
    }
    return o;
}

// Writes a fan outline: the centre, the starting edge point, the corners passed, the end point.
// With four corners at most that makes seven points, the size of out. Returns 0 for an empty fill.
int Image::RadialPolygon(const Rect2& r, Vec2 out[7]) const {
    float f = Clamp01(fillAmount);
    if (f <= 0) return 0;
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = f * 360.0f;
    float dir = fillClockwise ? -1.0f : 1.0f;
    Vec2 c = r.center(), half = r.size() * 0.5f;
    // Angles live in the rect squashed to a square, so corners sit at
    // 45 degrees and a quarter fill is exactly one quadrant.
    auto edge = [&](float deg) {
        float a = deg * kDeg2Rad, x = std::cos(a), y = std::sin(a);
        // Dividing by the larger part pushes the point from the circle out to the square. It is at
        // least about 0.7, so never zero.
        float m = std::max(std::fabs(x), std::fabs(y));
        return Vec2{c.x + x / m * half.x, c.y + y / m * half.y};
    };
    int n = 0;
    out[n++] = c;
    out[n++] = edge(start);
    // Corners passed by the sweep, in sweep order.
    float corners[4] = {45, 135, 225, 315};
    float offs[4];
    // Turns each corner's angle into degrees travelled from the start, 0 to 360. A clockwise
    // quarter from the bottom (start -90, sweep 90) puts the corner at 225 at offset 45, inside
    // the sweep, and the others at 135, 225 and 315, outside it.
    for (int i = 0; i < 4; ++i) {
        float o = (corners[i] - start) * dir;
        o = std::fmod(o, 360.0f);
        if (o < 0) o += 360.0f;
        offs[i] = o;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return offs[a] < offs[b]; });
    for (int k = 0; k < 4; ++k)
        if (offs[order[k]] > 0 && offs[order[k]] < sweep) out[n++] = edge(corners[order[k]]);
    out[n++] = edge(start + dir * sweep);
    return n;
}

void Image::Populate(UIDrawBuilder& b, const UIDrawContext& ctx) {
    Color c = DrawColor(ctx);
    const Rect2& r = ctx.rect;
    // Only the two bodies drawn with b.Rect use these; the radial, rounded and sliced ones take
    // the plain colour c.
    Color top = c, bottom = c;
    if (ctx.gradient) {
        Color s = ctx.gradient->startColor, e = ctx.gradient->endColor;
        top = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        bottom = {c.r * e.r, c.g * e.g, c.b * e.b, c.a * e.a};
    }
    const bool rounded = cornerRadius > 0 && !sprite;
    const UITexture* shapes = rounded || shadow ? &UIShapesTexture() : nullptr;

    // Added ahead of the body and for the whole rect, even when a filled image is partly or fully
    // empty.
    if (shadow && shadowColor.a > 0) {
        float soft = std::max(0.0f, shadowSoftness);
        Rect2 sr{{r.min.x - soft + shadowOffset.x, r.min.y - soft + shadowOffset.y},
                 {r.max.x + soft + shadowOffset.x, r.max.y + soft + shadowOffset.y}};
        // Scales the 31-texel border so the 30-texel arc matches the wanted radius: corner 12 and
        // softness 18 give a border of 31 units.
        float bw = (std::max(cornerRadius, 0.0f) + soft) * kTexBorder / kTexRadius;
        Color sc{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
        b.Sliced(shapes, sr, CellUV(1), {bw, bw, bw, bw}, CellUVBorder(), sc);
    }

    const UITexture* tex = sprite ? sprite->texture : nullptr;
    UVRect uv = sprite ? sprite->uv : UVRect{};

    if (type == ImageType::Filled) {
        if (fillAmount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            // A rounded panel keeps its shape as it empties: the wedge takes
            // its texels from the rounded cell laid over the whole rect, so a
            // round count-down stays a round one with soft edges.
            if (rounded) {
                tex = shapes;
                uv = CellUV(0);
            }
            Vec2 p[7], t[7];
            int n = RadialPolygon(r, p);
            for (int i = 0; i < n; ++i) {
                float fx = r.width() > 0 ? (p[i].x - r.min.x) / r.width() : 0;
                float fy = r.height() > 0 ? (p[i].y - r.min.y) / r.height() : 0;
                // v runs down while y runs up, so the rect's bottom edge takes v1.
                t[i] = {uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 + (uv.v0 - uv.v1) * fy};
            }
            b.Fan(tex, p, t, n, c);
            return;
        }
        Rect2 fr = FilledRect(r);
        if (ctx.mirrored && fillMethod == FillMethod::Horizontal) {
            // A bar read right to left fills from the other end.
            const float x0 = r.min.x + r.max.x - fr.max.x, x1 = r.min.x + r.max.x - fr.min.x;
            // In a rect from 0 to 200, a fill from 0 to 50 becomes 150 to 200.
            fr.min.x = x0;
            fr.max.x = x1;
        }
        if (rounded) {
            // The trimmed rect is sliced anew, so the filled part has round corners at both ends.
            float bw = cornerRadius * kTexBorder / kTexRadius;
            b.Sliced(shapes, fr, CellUV(0), {bw, bw, bw, bw}, CellUVBorder(), c);
            return;
        }
        UVRect fuv = uv;
        float w = r.width() > 0 ? 1.0f / r.width() : 0, h = r.height() > 0 ? 1.0f / r.height() : 0;
        // Crops the picture to the filled part instead of squeezing it: a quarter from the left
        // shows the first quarter of the u range.
        fuv.u0 = uv.u0 + (uv.u1 - uv.u0) * (fr.min.x - r.min.x) * w;
        fuv.u1 = uv.u0 + (uv.u1 - uv.u0) * (fr.max.x - r.min.x) * w;
        fuv.v1 = uv.v1 + (uv.v0 - uv.v1) * (fr.min.y - r.min.y) * h;
        fuv.v0 = uv.v1 + (uv.v0 - uv.v1) * (fr.max.y - r.min.y) * h;
        // Both are measured down from the top of the full rect, so the gradient is uncovered, not
        // compressed. Half filled from the bottom gives ty = 0.5 and by = 1.
        float ty = r.height() > 0 ? (r.max.y - fr.max.y) / r.height() : 0;
        float by = r.height() > 0 ? (r.max.y - fr.min.y) / r.height() : 1;
        b.Rect(tex, fr, fuv, Lerp(top, bottom, by), Lerp(top, bottom, ty));
        return;
    }
    if (rounded) {
        float bw = cornerRadius * kTexBorder / kTexRadius;
        b.Sliced(shapes, r, CellUV(0), {bw, bw, bw, bw}, CellUVBorder(), c);
        return;
    }
    if (type == ImageType::Sliced && sprite && sprite->texture) {
        const Sprite& s = *sprite;
        // At least 1, so a texture without a size does not divide by zero. A border of 16 in a
        // 64-wide texture becomes 0.25.
        float tw = static_cast<float>(std::max(1, s.texture->width)),
              th = static_cast<float>(std::max(1, s.texture->height));
        b.Sliced(tex, r, uv, s.border, {s.border.x / tw, s.border.y / th, s.border.z / tw, s.border.w / th}, c);
        return;
    }
    // Sliced images without a sprite or texture end up here too, with tex null.
    b.Rect(tex, r, uv, bottom, top);
}

}  // namespace td
