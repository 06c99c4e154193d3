/*
 * Counts a label up from zero by a fixed amount per physics step while its colour and font size go
 * out to a peak and back. StartEffect works out the amounts; FixedUpdate adds them on the way out
 * and subtracts them on the way back. The last step writes the exact score and the stored look, so
 * rounding on the way leaves no trace.
 */
#include "world/EffectUpScore.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"

namespace td {

namespace {

std::string Rounded(float v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

Color Add(Color a, Color b, float k) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a + b.a * k}; }

}  // namespace

void EffectUpScore::TakeLabel() {
    // The look is stored once only: taken again during a pulse, the pulsed colour and size would
    // become the ones to return to.
    if (taken_) return;
    taken_ = true;
    timeHalfEffect = timeEffect / 2;
    myText = gameObject()->GetComponent<Label>();
    if (Label* l = myText.Get()) {
        oldColor = l->color;
        oldSize = l->fontSize;
    }
}

void EffectUpScore::Start() { TakeLabel(); }

void EffectUpScore::StartEffect(float score) {
    // A page may ask before the label's first step.
    TakeLabel();
    scoreNew = score;
    stepScore = timeEffect != 0 ? score / static_cast<float>(timeEffect) : score;
    // A timeEffect of 0 or 1 halves to 0; the 1 only avoids dividing by zero, as FixedUpdate then
    // makes no colour or size steps.
    const float half = timeHalfEffect != 0 ? static_cast<float>(timeHalfEffect) : 1.0f;
    stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
                 (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    Label* label = myText.Get();
    scoreRun += stepScore;
    if (label) label->SetText(Rounded(scoreRun));
    if (runTime < timeHalfEffect) {
        runTime += 1;
        const float k = runUp ? 1.0f : -1.0f;
        if (label) {
            label->color = Add(label->color, stepColor, k);
            label->fontSize = std::nearbyint(label->fontSize + stepSize * k);
        }
    } else if (runUp) {
        runTime = 0;
        runUp = false;
    } else {
        if (label) {
            label->SetText(Rounded(scoreNew));
            label->color = oldColor;
            label->fontSize = oldSize;
        }
        mesEffect = false;
    }
}

}  // namespace td
