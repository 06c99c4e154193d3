/*
 * Measures and places a group's children in one pass over the transform's child order.
 * PreferredSize and Apply pick children with TakesPart and size them with LayoutSizeOf, so both
 * agree on who counts. Apply writes to the children's rects only and leaves the group's own size
 * alone.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIRect.h"

namespace td {

namespace {
// `r` may be set even when the result is false, so use it only after true.
bool TakesPart(const GameObject* o, const UIRect*& r) {
    if (!o->activeSelf() || o->IsDestroyed()) return false;
    r = o->GetComponent<UIRect>();
    if (!r) return false;
    const LayoutElement* e = o->GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}
}  // namespace

Vec2 LayoutGroup::PreferredSize() const {
    const bool vert = axis == LayoutAxis::Vertical;
    float along = 0, across = 0;
    int n = 0;
    const Transform& t = gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const UIRect* r = nullptr;
        if (!TakesPart(t.GetChild(i)->gameObject(), r)) continue;
        Vec2 s = LayoutSizeOf(*r);
        along += vert ? s.y : s.x;
        across = std::max(across, vert ? s.x : s.y);
        ++n;
    }
    // Spacing goes between children only: three children with spacing 4 add 8.
    if (n > 1) along += spacing * (n - 1);
    float padX = paddingLeft + paddingRight, padY = paddingTop + paddingBottom;
    return vert ? Vec2{across + padX, along + padY} : Vec2{along + padX, across + padY};
}

void LayoutGroup::Apply() {
    const UIRect* self = gameObject()->GetComponent<UIRect>();
    if (!self) return;
    const Rect2 pr = self->rect();
    const bool vert = axis == LayoutAxis::Vertical;
    const float innerW = pr.width() - paddingLeft - paddingRight;
    const float innerH = pr.height() - paddingTop - paddingBottom;
    float cursor = vert ? paddingTop : paddingLeft;
    Transform& t = gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        const UIRect* cr = nullptr;
        if (!TakesPart(child, cr)) continue;
        UIRect* r = child->GetComponent<UIRect>();
        Vec2 s = LayoutSizeOf(*r);
        // A stretched child fills the inner width or height, so crossAlign then has nothing left
        // to shift.
        if (stretchCross) (vert ? s.x : s.y) = vert ? innerW : innerH;
        // Top-left anchoring: x from the left edge, y down from the top.
        float x, yTop;
        if (vert) {
            x = paddingLeft + (innerW - s.x) * crossAlign;
            yTop = cursor;
            cursor += s.y + spacing;
        } else {
            x = cursor;
            yTop = paddingTop + (innerH - s.y) * crossAlign;
            cursor += s.x + spacing;
        }
        r->anchorMin = r->anchorMax = {0, 1};
        r->sizeDelta = s;
        // anchoredPosition places the pivot, not the corner, and y is negative below the top edge.
        // A 40 by 20 child with a centred pivot, at x 10 and yTop 30, gets (30, -40).
        r->anchoredPosition = {x + s.x * r->pivot.x, -yTop - s.y * (1 - r->pivot.y)};
    }
}

}  // namespace td
