// A board's catalogue entry, on each board template: its code, its price in
// coins, its line of the board descriptions and the badge of a sale. The
// characters page lists the boards by it; the runner rides the one whose
// code is in use.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace td {

class SkisController : public Component {
    TD_COMPONENT(SkisController)
public:
    std::string idSkis = "001";
    float costSkis = 10000;
    int noteSkis = 0;  // entry of the text list heroInfoHoverboard
    ImageRef iconSale;
};

}  // namespace td
