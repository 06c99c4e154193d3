// The 3-2-1 count-down before a paused run goes on; it runs on unscaled time.
#pragma once

#include "core/ModulesFields.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class MessageTimeCount : public Component {
    TD_COMPONENT(MessageTimeCount)
public:
    ObjectHandle effectTimeShow;  // the number template; set by the pause dialog
    Vec3 pointShow{0, -35, 0};    // where the number goes, in the dialog's space
    int numberBegin = 3;
    LabelRef textStartIn;

    void VisitReferences(ReferenceVisitor& v) override;
    void StartCount();
};

}  // namespace td
