// A pick-up on a track segment: its kind, whether it shows when its segment
// is placed (the placement roll), its spin, and the reveal of coins and high
// pick-ups as they come within sight. Collecting it is the runner's business.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class ItemInformation : public Component {
    TD_COMPONENT(ItemInformation)
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;     // chance in percent of showing when placed
    ObjectHandle objectOther;  // shown instead when the roll fails
    ObjectHandle pointFllow;   // a gate's point the camera follows for a moment
    // The model that spins; letters and mission tokens get a fresh clone at
    // every placement.
    ObjectHandle meshShow;
    float speedRotate = 50;       // degrees per second about the vertical axis
    bool heightItem = false;      // a high pick-up, collectable only in flight
    std::string valueText;        // a challenge letter: the letter it shows
    int indexText = -1;           // ...and its position in the word
    bool checkShowItems = false;  // hidden, waiting to come within sight
    bool startNow = false;        // live: its roll kept it

    void VisitReferences(ReferenceVisitor& v) override {
        v(objectOther);
        v(pointFllow);
        v(meshShow);
    }

    // The placement roll, then the pick-up's start when the roll keeps it.
    void CallStart();
    // No longer live, the spin back to none (collected, cleared, pulled in).
    void ResetItem();

    // Spin, expiry behind the runner, and the reveal within sight.
    void FixedUpdate() override;

    // True while the model (first direct child) of a coin is shown.
    bool ModelShown() const;

private:
    void StartKept();
    void Reveal();
};

}  // namespace td
