/*
 * Turns anchor-based placement into concrete rects. The setters only write layout fields; rects
 * are derived on request, with rect() and ParentRect() calling each other up the hierarchy until a
 * root canvas or a missing parent ends the climb. ContainsScreenPoint instead reads the map and
 * rect stored by the layout pass, so it answers for the last layout.
 */
#include "engine/ui/UIRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace td {

void UIRect::SetPoint(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    pivot = pivotAt;
}

void UIRect::SetStretch(Vec2 aMin, Vec2 aMax, float left, float bottom, float right, float top) {
    anchorMin = aMin;
    anchorMax = aMax;
    // offsetMin = (left, bottom), offsetMax = (-right, -top).
    Vec2 oMin{left, bottom}, oMax{-right, -top};
    sizeDelta = oMax - oMin;
    // The current pivot is read here, so set it before stretching. With pivot.x 0.5, left 10 and
    // right 30 give sizeDelta.x = -40 and anchoredPosition.x = 10 - 20 = -10.
    anchoredPosition = oMin + Scale2(sizeDelta, pivot);
}

void UIRect::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect2 pr = ParentRect();
    if (horizontal)
        sizeDelta.x = size - pr.width() * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - pr.height() * (anchorMax.y - anchorMin.y);
}

Rect2 UIRect::LocalRectIn(const Rect2& pr) const {
    Vec2 span{pr.width() * (anchorMax.x - anchorMin.x), pr.height() * (anchorMax.y - anchorMin.y)};
    Vec2 size = span + sizeDelta;
    // Puts the pivot at the origin: width 100 with pivot.x 0.25 runs from -25 to 75.
    Vec2 mn{-size.x * pivot.x, -size.y * pivot.y};
    return {mn, mn + size};
}

Vec2 UIRect::PivotPositionIn(const Rect2& pr) const {
    Vec2 aMin{pr.min.x + pr.width() * anchorMin.x, pr.min.y + pr.height() * anchorMin.y};
    Vec2 aMax{pr.min.x + pr.width() * anchorMax.x, pr.min.y + pr.height() * anchorMax.y};
    return aMin + Scale2(aMax - aMin, pivot) + anchoredPosition;
}

Rect2 UIRect::ParentRect() const {
    GameObject* o = gameObject();
    if (!o) return {};
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) return {};
    Transform* p = o->transform().parent();
    if (!p) return {};
    if (const Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->CanvasRect();
    if (const UIRect* r = p->gameObject()->GetComponent<UIRect>()) return r->rect();
    return {};
}

Rect2 UIRect::rect() const {
    GameObject* o = gameObject();
    if (o)
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->CanvasRect();
    return LocalRectIn(ParentRect());
}

bool UIRect::ContainsScreenPoint(Vec2 p) const {
    Affine2 inv = toScreen_.Inverse();
    if (inv.Determinant() == 0) return false;
    return lastRect_.Contains(inv.Apply(p));
}

}  // namespace td
