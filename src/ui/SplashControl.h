// The splash scene's timer: two seconds of the splash, then the loading
// scene.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace td {

class SplashControl : public Component {
    TD_COMPONENT(SplashControl)
public:
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr const char* kLoadScene = "LoadData";

    void Start() override;
};

}  // namespace td
