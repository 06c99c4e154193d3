// The expand button of a row in a scrolling list ("ButDown" inside the row's
// "AllElements"): a tap grows the row from its collapsed to its expanded
// height over a few physics steps, and closes every other open row of the
// list; a second tap shrinks it back. While a row grows, the scroll view's
// spring and glide are switched off so the list does not jump, and a row
// opened low on the screen pulls the content along so it stays in view.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEvents.h"

namespace td {

class ButtonDownItem : public Component, public IPointerClickHandler {
    TD_COMPONENT(ButtonDownItem)
public:
    ObjectHandle listItems;  // the list whose rows are scanned
    float minHeightItem = 80;
    float maxHeightItem = 160;
    int timeRun = 10;  // physics steps of the animation
    bool statusOpen = false;
    ObjectHandle objParent;                 // moved along while opening (may be absent)
    ComponentRef<ScrollView> myScrollrect;  // the enclosing scroll view (may be absent)
    float pointWorld = -1;                  // touch height, reference pixels, below which objParent moves along
    float originElas = 0;
    float originDeceler = 0;
    ComponentRef<LayoutElement> layoutEdit;  // the row's; found at start
    float stepRun = 0;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;  // +1 opening, -1 closing
    bool pullUp = false;

    void VisitReferences(ReferenceVisitor& v) override {
        v(listItems);
        v(objParent);
        v(myScrollrect.object);
        v(layoutEdit.object);
    }
    void Start() override;
    void FixedUpdate() override;
    void OnPointerClick(PointerEventData& e) override { ButtonClick(e.position.y); }

    // touchY: screen pixels, y up.
    void ButtonClick(float touchY);
    void ButtonDown(float touchY);
    void ButtonUp();

private:
    void StartClosing();
    bool started_ = false;
};

}  // namespace td
