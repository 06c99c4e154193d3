#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UIEvents.h"

namespace td {

// A list item: the entry's code and its two looks (highlighted or not).
// A tap calls the page operation named when the item was bound.
class ChangeImageClick : public Component {
    TD_COMPONENT(ChangeImageClick)
public:
    std::string codeObject;
    Color colorFontButton{1, 0.82f, 0.4f, 1};  // frame of the highlighted item
    Color colorOriginButton{1, 1, 1, 0.25f};   // frame of the others
    ObjectHandle frame;                        // the element whose colour shows the look
    ObjectHandle thumbnail;                    // the entry's model on the page's stage
    Vec3 thumbScale{1, 1, 1};                  // its scale for an item one stage unit high
    float thumbLift = 0;                       // its height over the item's middle, in item heights
    bool front = false;                        // highlighted (a board's turntable turns)

    void VisitReferences(ReferenceVisitor& v) override {
        v(frame);
        v(thumbnail);
    }
    void ButtonClick(const std::string& nameFunction);
    void OpenImageFront();
    void CloseImageFront();
    void OnDestroy() override;
};

}  // namespace td
