// Sits on the main page's container: the track's segment pool is shown
// with the page and hidden with it, so another page never draws the track
// under its own stage.
#pragma once

#include "engine/scene/Component.h"

namespace td {

class CheckActiveMain : public Component {
    TD_COMPONENT(CheckActiveMain)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace td
