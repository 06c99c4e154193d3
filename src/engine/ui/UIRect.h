// The placement of an interface element inside its parent's rect.
//
// Anchors are fractions of the parent rect (0,0 bottom left, 1,1 top right);
// the element's corners sit at the anchors plus offsets. With both anchors at
// one point the element has a plain size (sizeDelta) and sits at
// anchoredPosition from that point, measured to its pivot. Units are canvas
// units: reference pixels of the 480x800 layout, y up.
//
// The object's Transform adds to this: its local position (x, y) moves the
// element, its local scale (x, y) and z rotation act around the pivot, so
// press effects and spinning wheels need nothing special.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

class UIRect : public Component {
    TD_COMPONENT(UIRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    // Extra scale of the drawn element around its pivot, for button press
    // transitions; not part of the layout.
    Vec2 visualScale{1, 1};
    // In a right-to-left language the interface is laid out as its mirror
    // image (UISystem::SetRightToLeft): every element takes the mirrored
    // place in its parent. An element whose inside must still read left to
    // right (a drawn icon, a swipe arrow, a clock face) sets this: it moves
    // to its mirrored place, but what is under it is laid out as it stands.
    bool keepLeftToRight = false;

    // Anchored to one point with a fixed size.
    void SetPoint(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivotAt = {0.5f, 0.5f});
    // Stretched between the anchors with edge insets (left, bottom, right, top).
    void SetStretch(Vec2 aMin = {0, 0}, Vec2 aMax = {1, 1}, float left = 0, float bottom = 0, float right = 0,
                    float top = 0);
    // Corner offsets from the anchors, as an editor shows them.
    Vec2 offsetMin() const { return anchoredPosition - Scale2(sizeDelta, pivot); }
    Vec2 offsetMax() const { return anchoredPosition + Scale2(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y}); }
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The element's rect relative to its pivot, from the parent's rect now
    // (walks up to the canvas; always current).
    Rect2 rect() const;
    float width() const { return rect().width(); }
    float height() const { return rect().height(); }

    // Local rect from a parent rect (also relative to the parent's pivot).
    Rect2 LocalRectIn(const Rect2& parentRect) const;
    // Where the pivot sits in the parent's space.
    Vec2 PivotPositionIn(const Rect2& parentRect) const;

    // Filled by the interface system's layout pass: local-to-screen map
    // (pixels, y up) and the rect used for it.
    const Affine2& toScreen() const { return toScreen_; }
    const Rect2& lastRect() const { return lastRect_; }
    Rect2 ScreenBounds() const { return toScreen_.Bounds(lastRect_); }
    bool ContainsScreenPoint(Vec2 p) const;
    Vec2 ScreenToLocal(Vec2 p) const { return toScreen_.Inverse().Apply(p); }
    // Laid out mirrored inside by the last layout pass: its drawn rect is
    // the mirror image of rect() about the pivot, and left and right swap
    // in it (text alignment, bars, drags). False for keepLeftToRight.
    bool mirrored() const { return mirrored_; }

    // The parent element's rect, or the canvas rect at the top.
    Rect2 ParentRect() const;

    static Vec2 Scale2(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

private:
    friend class UISystem;
    Affine2 toScreen_{};
    Rect2 lastRect_{};
    bool mirrored_ = false;
};

}  // namespace td
