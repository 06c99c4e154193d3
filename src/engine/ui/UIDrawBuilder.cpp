/*
 * Collects textured triangles into one vertex and index list, split into draw commands by texture
 * and clip. Shapes are given in local coordinates with y up; vertices are transformed and flipped
 * to y down as they are added. Begin must come first, since it sets the target list and the screen
 * height used for flipping. The order of calls is the drawing order.
 */
#include "engine/ui/UIDrawBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace td {

uint32_t NewUITextureId() {
    // Counting starts at 1 because Touch uses 0 for untextured geometry. The atomic keeps ids
    // distinct across threads.
    static std::atomic<uint32_t> next{1};
    return next++;
}

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

void UIDrawBuilder::Begin(UIDrawList& out, Vec2 screenSize) {
    out_ = &out;
    out.Clear();
    screen_ = screenSize;
    m_ = {};
    hasClip_ = false;
}

// Later Quad and Fan calls do nothing until the next Begin.
void UIDrawBuilder::End() { out_ = nullptr; }

void UIDrawBuilder::SetClip(bool hasClip, const Rect2& c) {
    hasClip_ = hasClip;
    if (!hasClip) return;
    // Whole pixels, y down from the top like the vertices.
    int x0 = static_cast<int>(std::floor(c.min.x)), x1 = static_cast<int>(std::ceil(c.max.x));
    // Rounding outward keeps partly covered pixels. On a screen 600 high, y from 100.5 to 200.2
    // becomes rows 399 to 500, a height of 101.
    int yTop = static_cast<int>(std::floor(screen_.y - c.max.y)),
        yBot = static_cast<int>(std::ceil(screen_.y - c.min.y));
    clip_[0] = x0;
    clip_[1] = yTop;
    clip_[2] = std::max(0, x1 - x0);
    clip_[3] = std::max(0, yBot - yTop);
    // The renderer reads w <= 0 as "no clip", so geometry under an empty
    // clip is dropped here instead.
}

// Call after pushing the shape's indices: a new command starts indexCount back from the end, so a
// second quad with another texture starts at 12 - 6 = 6. Comparing with just the last command
// keeps overlapping shapes in order, at the cost of more commands when textures alternate.
void UIDrawBuilder::Touch(const UITexture* tex, uint32_t indexCount) {
    uint32_t id = tex ? tex->id : 0;
    int cx = hasClip_ ? clip_[0] : 0, cy = hasClip_ ? clip_[1] : 0;
    int cw = hasClip_ ? clip_[2] : 0, ch = hasClip_ ? clip_[3] : 0;
    auto& cmds = out_->commands;
    if (cmds.empty() || cmds.back().texture != id || cmds.back().clipX != cx || cmds.back().clipY != cy ||
        cmds.back().clipW != cw || cmds.back().clipH != ch) {
        UIDrawCmd c{};
        c.texture = id;
        c.indexStart = static_cast<uint32_t>(out_->indices.size()) - indexCount;
        c.indexCount = 0;
        c.clipX = cx;
        c.clipY = cy;
        c.clipW = cw;
        c.clipH = ch;
        cmds.push_back(c);
        if (tex && std::find(out_->textures.begin(), out_->textures.end(), tex) == out_->textures.end())
            out_->textures.push_back(tex);
    }
    cmds.back().indexCount += indexCount;
}

uint32_t UIDrawBuilder::Vertex(Vec2 local, Vec2 uv, Color c) {
    Vec2 s = m_.Apply(local);
    UIVertex v{};
    v.x = s.x;
    v.y = screen_.y - s.y;
    v.u = uv.x;
    v.v = uv.y;
    v.r = ToByte(c.r);
    v.g = ToByte(c.g);
    v.b = ToByte(c.b);
    v.a = ToByte(c.a);
    out_->vertices.push_back(v);
    return static_cast<uint32_t>(out_->vertices.size() - 1);
}

void UIDrawBuilder::Quad(const UITexture* tex, const Vec2 p[4], const Vec2 uv[4], const Color c[4]) {
    if (!out_) return;
    if (hasClip_ && (clip_[2] <= 0 || clip_[3] <= 0)) return;
    // One visible corner is enough to keep the quad, as colours blend across it.
    if (c[0].a <= 0 && c[1].a <= 0 && c[2].a <= 0 && c[3].a <= 0) return;
    uint32_t i0 = Vertex(p[0], uv[0], c[0]);
    Vertex(p[1], uv[1], c[1]);
    Vertex(p[2], uv[2], c[2]);
    Vertex(p[3], uv[3], c[3]);
    auto& ix = out_->indices;
    // Corners must go around the outline; the two triangles share the diagonal from corner 0 to
    // corner 2.
    ix.push_back(i0);
    ix.push_back(i0 + 1);
    ix.push_back(i0 + 2);
    ix.push_back(i0);
    ix.push_back(i0 + 2);
    ix.push_back(i0 + 3);
    Touch(tex, 6);
}

void UIDrawBuilder::Rect(const UITexture* tex, const Rect2& r, const UVRect& uv, Color bottom, Color top) {
    if (r.IsEmpty()) return;
    Vec2 p[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // v grows downward in the texture, so the bottom corners take v1.
    Vec2 t[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
    Color c[4] = {bottom, bottom, top, top};
    Quad(tex, p, t, c);
}

// Triangles all share p[0], so the points must go around a shape that is convex or fully visible
// from p[0]. Five points give three triangles and nine indices.
void UIDrawBuilder::Fan(const UITexture* tex, const Vec2* p, const Vec2* uv, int n, Color c) {
    if (!out_ || n < 3 || c.a <= 0) return;
    if (hasClip_ && (clip_[2] <= 0 || clip_[3] <= 0)) return;
    uint32_t base = Vertex(p[0], uv[0], c);
    for (int i = 1; i < n; ++i) Vertex(p[i], uv[i], c);
    auto& ix = out_->indices;
    for (int i = 1; i + 1 < n; ++i) {
        ix.push_back(base);
        ix.push_back(base + i);
        ix.push_back(base + i + 1);
    }
    Touch(tex, static_cast<uint32_t>(3 * (n - 2)));
}

void UIDrawBuilder::Sliced(const UITexture* tex, const Rect2& r, const UVRect& uv, Vec4 border, Vec4 uvb, Color c) {
    if (r.IsEmpty()) return;
    // Borders larger than the rect shrink in proportion, as corners of a
    // small panel would.
    float bx = border.x + border.z, by = border.y + border.w;
    // Borders of 30 and 10 in a rect 20 wide scale by 0.5 to 15 and 5; the middle column is then
    // empty and skipped. The uv borders are not scaled, so corner art is squeezed, not cropped.
    float kx = bx > r.width() && bx > 0 ? r.width() / bx : 1;
    float ky = by > r.height() && by > 0 ? r.height() / by : 1;
    float xs[4] = {r.min.x, r.min.x + border.x * kx, r.max.x - border.z * kx, r.max.x};
    float ys[4] = {r.min.y, r.min.y + border.y * ky, r.max.y - border.w * ky, r.max.y};
    // uv rows: v grows downward, so the bottom of the rect is v1.
    float us[4] = {uv.u0, uv.u0 + uvb.x, uv.u1 - uvb.z, uv.u1};
    float vs[4] = {uv.v1, uv.v1 - uvb.y, uv.v0 + uvb.w, uv.v0};
    // The cells share texture and clip, so they join a single command.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect2 cell{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
            if (cell.IsEmpty()) continue;
            Vec2 p[4] = {cell.min, {cell.max.x, cell.min.y}, cell.max, {cell.min.x, cell.max.y}};
            Vec2 t[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            Color cc[4] = {c, c, c, c};
            Quad(tex, p, t, cc);
        }
}

}  // namespace td
