// The in-run item buttons: spend a stored head start (it launches the cable
// ride) or a score booster (+1 multiplier). Made when the intro ends, gone
// when their stock runs out or the menu comes back.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class ButtonItemBuy : public Component {
    TD_COMPONENT(ButtonItemBuy)
public:
    std::string codeItem;  // "headStart" or "scoreBooster"

    // The item button template (cloned for each button).
    static ObjectHandle panelShowBuyItems;

    void ClickButton();
    // The tutorial's display ends: guide hidden, mission panels shown.
    static void RemoveGuide();
};

// The buttons for the stock owned now, head start at the bottom.
void CreateButtonItemBuys();
ObjectHandle CallButtonItemBuy(float pointX, float pointY, const ImageRef& iconButton, int totalTime,
                               const std::string& codeItem);
// Destroys every item button and makes them again (a reward added stock).
void ReCreateButtonItemBuys();

// Connects the item buttons and the use panels to the runner and the run
// lifecycle, and adds the "itemPanels" dump section. Safe to call again.
void ConnectItemPanels();

}  // namespace td
