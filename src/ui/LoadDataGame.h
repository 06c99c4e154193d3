// The loading scene's first step: start-up settings, the start counter and
// the profile, before any other component of the game exists.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class LoadDataGame : public Component {
    TD_COMPONENT(LoadDataGame)
public:
    // The resource holder (ListResourcesGame, the rivals' loader); it has to
    // survive the change of scene, which its builder sees to.
    ObjectHandle listResources;

    void VisitReferences(ReferenceVisitor& v) override { v(listResources); }
    void Awake() override;

    // What a start does before the scenes need the profile: the game clock
    // at normal speed; the start counter (the free-reward clocks start on
    // the very first start; the counter stops at 1000) and the profile load.
    static void StartUp();

    static constexpr int kMaxTotalUseGame = 1000;
};

}  // namespace td
