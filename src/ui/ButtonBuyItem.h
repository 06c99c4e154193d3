// The buy button of a single-use shop row: the price, the note beside it,
// and buying within the item's stock limit.
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "ui/BuyItemController.h"

namespace td {

class ButtonBuyItem : public Component {
    TD_COMPONENT(ButtonBuyItem)
public:
    int codeItem = kShopHoverboard;
    LabelRef textCost, textNote, textCoin;
    Color colorNotCoin{1, 0, 0, 1};
    Color originColorNote{1, 1, 1, 1};
    void VisitReferences(ReferenceVisitor& v) override {
        v(textCost.object);
        v(textNote.object);
        v(textCoin.object);
    }
    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();

private:
    void ShowError(const std::string& key);
    bool started_ = false;
};

}  // namespace td
