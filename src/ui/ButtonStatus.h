// A button's two looks: usable (its own colours) and not usable now
// (greyed), switched together with whether it takes clicks. The pause
// button carries one; so do buy buttons whose price cannot be paid.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace td {

class ButtonStatus : public Component {
    TD_COMPONENT(ButtonStatus)
public:
    ComponentRef<Graphic> myBackground;
    ComponentRef<Graphic> myText;  // may be absent
    ComponentRef<Graphic> myIcon;  // may be absent
    Color enableColorBackground{1, 1, 1, 1};
    Color disableColorBackground{0.42f, 0.39f, 0.47f, 1};
    Color enableColorText{1, 1, 1, 1};
    Color disableColorText{0.75f, 0.75f, 0.75f, 1};

    void VisitReferences(ReferenceVisitor& v) override {
        v(myBackground.object);
        v(myText.object);
        v(myIcon.object);
    }
    void Enable();
    void Disable();

private:
    void Apply(bool on, Color background, Color text);
};

}  // namespace td
