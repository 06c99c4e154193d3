// The pick-up pools on Modules::poolOthers: the line of high coins laid
// ahead while the runner flies (with the odd power-up beside it), and the
// pooled sparkle and pick-up effects. Nothing here is created during a run:
// when every member of a pool is busy the effect is skipped.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class HighItemsController : public Component {
    TD_COMPONENT(HighItemsController)
public:
    float heighItems = 27;     // height of the high line
    float farMaxItems = 50;    // z where its objects are laid
    Vec2 rangeChange{15, 30};  // coins in one lane run
    int percentItems = 5;      // chance of power-ups beside the line mid-run
    std::vector<ObjectHandle> listCoins;
    std::vector<ObjectHandle> listItems;
    std::vector<ObjectHandle> listParCoins;     // appear sparkles (particle systems)
    std::vector<ObjectHandle> listParEatCoins;  // coin pick-up effects (PlayParticle)
    std::vector<ObjectHandle> listParEatItems;  // other pick-up effects (PlayParticle)
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5;

    // The controller on Modules::poolOthers, else nullptr.
    static HighItemsController* Main();

    void VisitReferences(ReferenceVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;

    // Hides every high-line coin and power-up.
    void ResetAllItems();
    // A free sparkle played on `parent`.
    void PlayEffectCoin(Transform& parent);
    // A free pick-up effect played at a point.
    void PlayEffectEatCoins(Vec3 pointShow);
    void PlayEffectEatItems(Vec3 pointShow);

private:
    void LayHigh(GameObject& o, float x);
    void NewLaneRun();
    void AddItemsBeside();
};

// Connects the pools to the run lifecycle (the menu reset clears the line,
// a second chance resets pick-ups). Safe to call more than once.
void ConnectHighItems();

}  // namespace td
