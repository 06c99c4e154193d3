#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// A pet of the shop's pet panel: it buys the pet at the shown price, or
// chooses it when it is owned, as the characters page does.
class ButtonPetFlyItem : public Component {
    TD_COMPONENT(ButtonPetFlyItem)
public:
    int codeIndexPet = 0;
    LabelRef textCost, textCoin;
    Color colorNotCoin{1, 0, 0, 1};
    void VisitReferences(ReferenceVisitor& v) override {
        v(textCost.object);
        v(textCoin.object);
    }
    void ButtonBuyPetClick();
    // The row's price line: the price, or owned / in use.
    void Refresh();

private:
    bool showError_ = false;
};

}  // namespace td
