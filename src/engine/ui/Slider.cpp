/*
 * Keeps one number within limits and mirrors it in the anchors of two rects. A press or drag
 * becomes a fraction of the slide area, then a value, which is cleaned, stored, shown and reported
 * in that order. Setting a value without notice skips just the report.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace td {

float Slider::Clean(float v) const {
    // The limits may be given in reverse order. Halves round to even in the default rounding mode:
    // 2.5 becomes 2, 3.5 becomes 4.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float nv = Clean(v);
    // Compared after cleaning, so a drag within one whole-number step notifies nobody.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: 7.5 between 10 and 0 gives 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int ax = horizontal ? 0 : 1;
    auto set = [&](Vec2& v, float x) { (ax == 0 ? v.x : v.y) = x; };
    // Anchors across the slide direction are left alone. At t = 0.25 running right to left, the
    // fill spans 0.75 to 1 and the handle sits at 0.75.
    if (UIRect* f = fillRect.Get()) {
        set(f->anchorMin, reverse ? 1 - t : 0);
        set(f->anchorMax, reverse ? 1 : t);
    }
    if (UIRect* h = handleRect.Get()) {
        float p = reverse ? 1 - t : t;
        set(h->anchorMin, p);
        set(h->anchorMax, p);
    }
}

void Slider::SetFromScreen(Vec2 p) {
    // The slide area: the handle's parent, else the fill's, else the slider.
    const UIRect* area = nullptr;
    for (const UIRect* r : {handleRect.Get(), fillRect.Get()})
        if (!area && r && r->gameObject()->transform().parent())
            area = r->gameObject()->transform().parent()->gameObject()->GetComponent<UIRect>();
    if (!area) area = gameObject()->GetComponent<UIRect>();
    if (!area) return;
    Vec2 local = area->ScreenToLocal(p);
    const Rect2& r = area->lastRect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float t = horizontal ? (r.width() > 0 ? (local.x - r.min.x) / r.width() : 0)
                         : (r.height() > 0 ? (local.y - r.min.y) / r.height() : 0);
    // A point 50 into an area 200 wide gives 0.25, or 0.75 right to left. Points outside the area
    // are clamped by SetNormalizedValue.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    // Laid out mirrored, the fill and the handle run from the other side.
    if (horizontal && area->mirrored()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!interactable || !InteractableInGroups(this)) return;
    SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked again because the slider may be disabled in the middle of a drag.
    if (!interactable || !InteractableInGroups(this)) return;
    SetFromScreen(e.position);
}

}  // namespace td
