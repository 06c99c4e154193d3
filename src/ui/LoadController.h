// The loading screen's progress: it starts the segment pool build, fills
// the bar with the share built (its colour going from colorStart to
// colorEnd), and when the pool is complete plays the closing panel and
// opens the main scene.
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace td {

class LoadController : public Component {
    TD_COMPONENT(LoadController)
public:
    std::string nameSceneLoad = "MainGame";
    ObjectHandle poolTerrains;  // with CreatePoolTerrains
    ObjectHandle poolOthers;    // the pick-up pool
    ComponentRef<Image> imgProgress;
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 1};
    ObjectHandle effectPanel;  // with RunEffectPanel

    static constexpr float kDelayRun = 1.0f;
    static constexpr float kCheckEvery = 0.02f;
    static constexpr float kDelayNextScene = 1.2f;

    void VisitReferences(ReferenceVisitor& v) override;

    // Registers the pools; the build starts a second later.
    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();

    // The bar at a fill: the fill itself and the colour between the two.
    void ShowProgress(float fill);
    // The build's share done; a scene without a pool has nothing to wait for.
    float Progress() const;
};

}  // namespace td
