// The duel view that can take the rival panel's place. It stays dormant:
// nothing starts an online duel yet, but its operations are here for the
// feature that will.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"

namespace td {

class RunEffectViewEnemy : public Component {
    TD_COMPONENT(RunEffectViewEnemy)
public:
    ComponentRef<Label> textMessage;
    Color colorWin{0, 1, 0, 1};
    Color colorLose{1, 0, 0, 1};
    ObjectHandle avatarEnemy, imageCheck, imageLoading;
    bool statusRun = false;
    bool mesWin = true;
    std::string stringTitle;
    int bonusCoins = 0;

    void VisitReferences(ReferenceVisitor& v) override {
        v(textMessage.object);
        v(avatarEnemy);
        v(imageCheck);
        v(imageLoading);
    }
    void ResetView();
    void StartView(bool gameWin);
    void HideEffect();
};

}  // namespace td
