/*
 * Moves a content rect under a view by writing its anchored position. Pointer events set the
 * position from the finger while a drag lasts; the per-frame step measures the drag's speed, then
 * uses it after release to glide or spring back. Both ask one offset calculation how far a
 * proposed position is from fitting, and both write through one setter that holds locked axes and
 * reports changes. Bounds, offsets and finger points share the view's local coordinates.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace td {

namespace {
// How far content pulled past an edge actually moves: less and less.
float RubberDelta(float overStretching, float viewSize) {
    // The check avoids a division by zero. In a view 100 wide, a pull of 100 past the edge shows
    // as about 35, and longer pulls approach 100 without passing it.
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * s;
}

// A screen point in the view's layout coordinates, where the content's
// position lives: a view laid out mirrored (right to left) draws them
// reflected, so a finger going right moves the content's x the other way.
Vec2 LayoutPoint(const UIRect& view, Vec2 screen) {
    Vec2 p = view.ScreenToLocal(screen);
    if (view.mirrored()) p.x = -p.x;
    return p;
}
}  // namespace

UIRect* ScrollView::View() const {
    if (UIRect* v = viewport.Get()) return v;
    return gameObject() ? gameObject()->GetComponent<UIRect>() : nullptr;
}

Rect2 ScrollView::ViewRect() const {
    UIRect* v = View();
    return v ? v->rect() : Rect2{};
}

// The content's rect in view coordinates as if moved by extra, so a position can be tested before
// it is set.
Rect2 ScrollView::ContentBounds(Vec2 extra) const {
    UIRect* c = content.Get();
    if (!c) return {};
    Rect2 vr = ViewRect();
    Rect2 lr = c->LocalRectIn(vr);
    Vec3 lp = c->transform().localPosition();
    Vec2 p = c->PivotPositionIn(vr) + Vec2{lp.x, lp.y} + extra;
    return {lr.min + p, lr.max + p};
}

// delta is a trial move from the current position. With a view from 0 to 100 and content from 20
// to 220, the x offset is -20.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    if (movementType == ScrollMovement::Unrestricted) return {};
    Rect2 view = ViewRect();
    Rect2 b = ContentBounds(delta);
    UIRect* c = content.Get();
    Vec2 pivot = c ? c->pivot : Vec2{0.5f, 0.5f};
    // Content smaller than the view counts as filling it, around its pivot.
    if (b.width() < view.width()) {
        // For a view 100 wide, content 40 wide and pivot 0.5, each side grows by 30, so the
        // content rests centred; pivot 0 rests it at the left.
        float diff = view.width() - b.width();
        b.min.x -= diff * pivot.x;
        b.max.x += diff * (1 - pivot.x);
    }
    if (b.height() < view.height()) {
        float diff = view.height() - b.height();
        b.min.y -= diff * pivot.y;
        b.max.y += diff * (1 - pivot.y);
    }
    Vec2 off{};
    if (horizontal) {
        if (b.min.x > view.min.x)
            off.x = view.min.x - b.min.x;
        else if (b.max.x < view.max.x)
            off.x = view.max.x - b.max.x;
    }
    if (vertical) {
        if (b.max.y < view.max.y)
            off.y = view.max.y - b.max.y;
        else if (b.min.y > view.min.y)
            off.y = view.min.y - b.min.y;
    }
    return off;
}

void ScrollView::SetContentPosition(Vec2 p) {
    UIRect* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::Start() {
    // The viewport clips what scrolls out of it.
    if (UIRect* v = View())
        if (!v->gameObject()->GetComponent<RectMask>()) v->gameObject()->AddComponent<RectMask>();
}

// Ends a glide before a drag starts. Content past its edge still springs back, since Step acts on
// the offset as well.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    UIRect* v = View();
    if (!v || !content) return;
    dragging_ = true;
    // From where the finger went down, so the content stays under it.
    pointerStart_ = LayoutPoint(*v, e.pressPosition);
    contentStart_ = content->anchoredPosition;
    prevPosition_ = contentStart_;
}

void ScrollView::OnDrag(PointerEventData& e) {
    UIRect* v = View();
    if (!dragging_ || !v || !content) return;
    Vec2 local = LayoutPoint(*v, e.position);
    // Measured from the drag's start, not the last event, so the rubber-band shortening does not
    // build up.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    if (!horizontal) pos.x = content->anchoredPosition.x;
    if (!vertical) pos.y = content->anchoredPosition.y;
    Vec2 off = CalculateOffset(pos - content->anchoredPosition);
    pos = pos + off;
    if (movementType == ScrollMovement::Elastic) {
        Rect2 view = ViewRect();
        // pos is at the edge here and off points back inside, so subtracting its damped part
        // leaves the content a little past the edge.
        if (off.x != 0) pos.x = pos.x - RubberDelta(off.x, view.width());
        if (off.y != 0) pos.y = pos.y - RubberDelta(off.y, view.height());
    }
    SetContentPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollView::Step(float dt) {
    UIRect* c = content.Get();
    if (!c || dt <= 0) return;
    Vec2 off = CalculateOffset({});
    if (!dragging_ && (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vec2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity.x : velocity.y;
            float o = axis == 0 ? off.x : off.y;
            if (movementType == ScrollMovement::Elastic && o != 0) {
                p = SmoothDamp(p, p + o, v, std::max(elasticity, 0.0001f), dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 in one second.
                v *= std::pow(Clamp01(decelerationRate), dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) pos = pos + CalculateOffset(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        Vec2 nv = (c->anchoredPosition - prevPosition_) / dt;
        // At 60 steps a second each new speed counts for a sixth, so one jerky frame matters
        // little and a finger held still lets the speed fade before release.
        velocity = {Lerp(velocity.x, nv.x, dt * 10), Lerp(velocity.y, nv.y, dt * 10)};
    }
    prevPosition_ = c->anchoredPosition;
}

// Content 300 wide starting at -50, under a view from 0 to 100, can travel 200, giving 50 / 200 =
// 0.25. Pulled past an edge it leaves 0..1; an axis with nothing to scroll gives 0.
Vec2 ScrollView::normalizedPosition() const {
    Rect2 view = ViewRect();
    Rect2 b = ContentBounds({});
    Vec2 out{};
    float hx = b.width() - view.width(), hy = b.height() - view.height();
    out.x = hx > 0 ? (view.min.x - b.min.x) / hx : 0;
    out.y = hy > 0 ? (view.min.y - b.min.y) / hy : 0;
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 t) {
    UIRect* c = content.Get();
    if (!c) return;
    Rect2 view = ViewRect();
    Rect2 b = ContentBounds({});
    Vec2 pos = c->anchoredPosition;
    float hx = b.width() - view.width(), hy = b.height() - view.height();
    // The inverse of normalizedPosition: in the same example, t = 0.25 puts the content's left
    // edge at -50, and pos moves by the difference.
    if (hx > 0) pos.x += (view.min.x - hx * t.x) - b.min.x;
    if (hy > 0) pos.y += (view.min.y - hy * t.y) - b.min.y;
    velocity = {};
    SetContentPosition(pos);
}

}  // namespace td
