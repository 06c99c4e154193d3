// Turns graphics into the interface draw list: transformed quads and fans,
// batched into one command per run of equal texture and clip.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIMath.h"

namespace td {

// Texture corners: (u0, v0) is the top-left texel, as images are stored.
struct UVRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class UIDrawBuilder {
public:
    // screenSize in pixels; out is cleared (capacity kept).
    void Begin(UIDrawList& out, Vec2 screenSize);
    void End();

    // Local space (y up) to screen pixels (y up).
    void SetTransform(const Affine2& toScreen) { m_ = toScreen; }
    const Affine2& transform() const { return m_; }
    // Screen rect in pixels, y up; hasClip false for none.
    void SetClip(bool hasClip, const Rect2& screenClip = {});

    // A rect in local space; colours may differ top and bottom (gradients).
    void Rect(const UITexture* tex, const Rect2& r, const UVRect& uv, Color bottom, Color top);
    void Rect(const UITexture* tex, const Rect2& r, const UVRect& uv, Color c) { Rect(tex, r, uv, c, c); }
    // Any quad: corners and uvs in the order bottom-left, bottom-right, top-right, top-left.
    void Quad(const UITexture* tex, const Vec2 p[4], const Vec2 uv[4], const Color c[4]);
    // A convex polygon as a fan from its first point.
    void Fan(const UITexture* tex, const Vec2* p, const Vec2* uv, int n, Color c);
    // Nine-slice: border in local units (left, bottom, right, top) and in uv.
    void Sliced(const UITexture* tex, const Rect2& r, const UVRect& uv, Vec4 border, Vec4 uvBorder, Color c);

    UIDrawList* list() const { return out_; }

private:
    void Touch(const UITexture* tex, uint32_t indexCount);
    uint32_t Vertex(Vec2 local, Vec2 uv, Color c);

    UIDrawList* out_ = nullptr;
    Vec2 screen_{};
    Affine2 m_{};
    bool hasClip_ = false;
    int clip_[4] = {0, 0, 0, 0};
};

// Ids for interface textures; 0 is the renderer's white texture.
uint32_t NewUITextureId();

}  // namespace td
