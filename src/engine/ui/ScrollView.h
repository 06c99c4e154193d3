// A scroll view: drag the content inside a clipped viewport; it keeps
// gliding after release (inertia, slowing by decelerationRate per second)
// and springs back when pulled past its edges (elasticity: seconds to settle).
// The content is a direct child of the viewport (the view itself when no
// viewport is set). Runs on unscaled time, so it scrolls while paused.
#pragma once

#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"

namespace td {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public IDragHandler {
    TD_COMPONENT(ScrollView)
public:
    ComponentRef<UIRect> content;
    ComponentRef<UIRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity{};  // canvas units per second
    UIEvent<Vec2> onValueChanged;

    // 0..1 per axis: 0 the left / bottom end of the content in view.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Start() override;
    void LateUpdate() override;
    void VisitReferences(ReferenceVisitor& v) override {
        v(content.object);
        v(viewport.object);
    }

    // Steps the motion by dt seconds (LateUpdate does this each frame).
    void Step(float dt);
    // How far the content must move to sit inside the view (0 when it does).
    Vec2 CalculateOffset(Vec2 delta) const;

private:
    UIRect* View() const;
    Rect2 ViewRect() const;
    Rect2 ContentBounds(Vec2 extraDelta) const;
    void SetContentPosition(Vec2 p);

    bool dragging_ = false;
    Vec2 pointerStart_{}, contentStart_{}, prevPosition_{};
};

}  // namespace td
