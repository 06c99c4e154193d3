// A single-use row of the shop: the item's code and the stock line it shows.
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"

namespace td {

// The single-use items by code.
enum ShopItemCode { kShopHoverboard = 2, kShopChestBox = 3, kShopHeadStart = 4, kShopScoreBooster = 5 };

class BuyItemController : public Component {
    TD_COMPONENT(BuyItemController)
public:
    int codeItem = kShopHoverboard;
    LabelRef textTotal;
    void VisitReferences(ReferenceVisitor& v) override { v(textTotal.object); }
    void Start() override { LoadDataNow(); }
    void LoadDataNow();
};

}  // namespace td
