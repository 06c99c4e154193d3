// A text label of the interface toolkit.
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace td {

class Label : public Component {
    TD_COMPONENT(Label)
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 28;

    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace td
