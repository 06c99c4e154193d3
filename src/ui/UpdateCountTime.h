// The 3-2-1 before a paused run goes on: the count-down effect calls
// UpdateValueCount once per step; at zero the game clock runs again, the
// count-down dialog closes and this object goes away.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"

namespace td {

class UpdateCountTime : public Component {
    TD_COMPONENT(UpdateCountTime)
public:
    ObjectHandle parentMe;  // the dialog closed at zero
    int timeBegin = 3;
    ComponentRef<Label> myText;

    void VisitReferences(ReferenceVisitor& v) override {
        v(parentMe);
        v(myText.object);
    }
    void Start() override;
    // One step of the count-down.
    void UpdateValueCount();

private:
    void Show();
};

}  // namespace td
