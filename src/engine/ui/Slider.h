// A slider: press or drag along it to set a value between minValue and
// maxValue; the fill and handle rects follow the value.
#pragma once

#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"

namespace td {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
    TD_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill grows from the start edge of its parent; the handle sits at
    // the value inside its parent (the slide area). Either may be empty.
    ComponentRef<UIRect> fillRect;
    ComponentRef<UIRect> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }
    void VisitReferences(ReferenceVisitor& v) override {
        v(fillRect.object);
        v(handleRect.object);
    }

    void UpdateVisuals();

private:
    void SetFromScreen(Vec2 p);
    float Clean(float v) const;
    float value_ = 0;
};

}  // namespace td
