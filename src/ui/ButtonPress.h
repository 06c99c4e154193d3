// Swells a button's picture while it is held and eases it back on release.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UIEvents.h"

namespace td {

class ButtonPress : public Component, public IPointerDownHandler, public IPointerUpHandler {
    TD_COMPONENT(ButtonPress)
public:
    static constexpr float kPressedScale = 1.2f;  // of the resting scale
    static constexpr float kEase = 20;            // interpolation factor per second

    ObjectHandle buttonImage;  // the part that swells; absent: this object
    Vec3 start{1, 1, 1};       // resting scale, taken at first start
    Vec3 dest{1, 1, 1};        // scale being eased toward

    void VisitReferences(ReferenceVisitor& v) override { v(buttonImage); }
    void Start() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    Transform* Target() const;
};

}  // namespace td
