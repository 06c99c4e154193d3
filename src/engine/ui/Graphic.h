// Things the interface draws: the base of images and labels, the two-colour
// gradient effect and the rect mask that clips a subtree (scroll views).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

class UIDrawBuilder;
class UIGradient;

// What a graphic gets when it is asked to draw: its rect (canvas units,
// relative to the pivot), the pixels per unit, and the multipliers of the
// controls and groups above it.
struct UIDrawContext {
    Rect2 rect{};
    float pixelsPerUnit = 1;
    Color tint{1, 1, 1, 1};
    float alpha = 1;
    const UIGradient* gradient = nullptr;
    // Laid out mirrored for a right-to-left language (UIRect::mirrored).
    bool mirrored = false;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Takes touches; a fully transparent graphic still does (touch surfaces).
    bool raycastTarget = true;
    // Set by a button or toggle for its pressed/disabled look; multiplies color.
    Color tint{1, 1, 1, 1};

    // Adds the graphic's quads; local coordinates are those of ctx.rect.
    virtual void Populate(UIDrawBuilder& b, const UIDrawContext& ctx) = 0;

    Color DrawColor(const UIDrawContext& ctx) const {
        return {color.r * tint.r * ctx.tint.r, color.g * tint.g * ctx.tint.g, color.b * tint.b * ctx.tint.b,
                color.a * tint.a * ctx.tint.a * ctx.alpha};
    }
};

}  // namespace td
