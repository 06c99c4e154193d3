// An upgrade row of the shop: the power-up's level bar, and the price of the
// next level (doubling up to the cap).
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// Upgrade price for level L: 250 x 2^(L + 1), never above the cap.
int UpgradePrice(int level, float maxCost);

class UpgradesController : public Component {
    TD_COMPONENT(UpgradesController)
public:
    int codeItem = 0;
    ObjectHandle progressBox;  // the image whose fill shows the level
    LabelRef textCost, textNote;
    float maxCost = 256000;
    void VisitReferences(ReferenceVisitor& v) override {
        v(progressBox);
        v(textCost.object);
        v(textNote.object);
    }
    void Start() override;
    void LoadDataNow();
};

}  // namespace td
