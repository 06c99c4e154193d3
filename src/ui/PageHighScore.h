// The high-score page: after a run that beat the best score, the runner's
// character poses on a stage while the new best score counts up. A tap, or
// the back key, moves on to the mystery-box page (boxes were picked up) or
// to the rankings. Lives on the child "MainCamera" of Modules::containHighScore.
#pragma once

#include "core/ModulesFields.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class PageHighScore : public Component {
    TD_COMPONENT(PageHighScore)
public:
    LabelRef textHighScore;       // the new best score, with its count-up (EffectUpScore)
    Vec3 pointBeginHero{};        // where the character stands
    Vec3 angleBeginHero{};        // its rotation, Euler degrees
    Vec3 scaleShowHero{1, 1, 1};  // its local scale
    ObjectHandle myHero;          // the character instance on the page
    LabelRef textTitleHighScore;
    LabelRef textTapToContinue;

    void VisitReferences(ReferenceVisitor& v) override {
        v(textHighScore.object);
        v(myHero);
        v(textTitleHighScore.object);
        v(textTapToContinue.object);
    }

    // Prepares and shows the page; the end of a run calls it right after the
    // page's container was shown.
    void CallStart();
    void ChangeAllLanguage();
    // A tap on the page; the back key too.
    void TapToContinue();
    // Leaves the page for the mystery-box page or the rankings.
    void MovePageOver();

    void Update() override;
};

}  // namespace td
