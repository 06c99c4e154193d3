// A number label that counts up to a new value with a pulse of colour and
// size (coin totals on the menu pages). Runs in physics steps.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace td {

class EffectUpScore : public Component {
    TD_COMPONENT(EffectUpScore)
public:
    int timeEffect = 10;  // steps of the count
    int runTime = 0;
    int timeHalfEffect = 5;
    Color colorEffect{1, 0.92156863f, 0.015686275f, 1};
    int addSizeFont = 5;
    ComponentRef<Label> myText;
    bool mesEffect = false;
    Color oldColor{1, 1, 1, 1};
    float oldSize = 0;
    float stepScore = 0;
    Color stepColor{0, 0, 0, 0};
    float stepSize = 0;
    bool runUp = false;
    float scoreNew = 0;
    float scoreRun = 0;

    void VisitReferences(ReferenceVisitor& v) override { v(myText.object); }
    void Start() override;
    void FixedUpdate() override;
    void StartEffect(float score);

private:
    void TakeLabel();
    bool taken_ = false;
};

}  // namespace td
