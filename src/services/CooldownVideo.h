// The free-key and free-hoverboard dialogs of the main menu: each offers a
// rewarded video once its cooldown has passed since the last one was asked
// for. The bar fills over secondsCooldown; full, the dialog says "Claim"
// and the video may be asked for, which starts the cooldown again. A clock
// turned back behind the stored time starts the cooldown over from now and
// closes the dialog.
#pragma once

#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace td {

class CooldownVideo : public Component {
public:
    int secondsCooldown = 15;
    ComponentRef<Image> runProgress;
    ComponentRef<Label> textNumMenu;
    ObjectHandle messageBox;
    bool allowClick = false;
    ComponentRef<Label> textTitle, textInfo, textStatus;

    void VisitReferences(ReferenceVisitor& v) override;

    void ShowMessageBox();
    void UpdateTime();
    void ButtonViewAdsClick();
    void ButtonCloseClick();
    // With 1 pays as a finished video would (bound in the scene only).
    void CallReward(int obj);

protected:
    // What tells the two dialogs apart.
    struct Kind {
        const char* savePrefix;  // "GetKey" / "GetSkis"
        const char* titleKey;
        const char* noteKey;
        const char* itemBonus;  // "Key" / "Skis"
        TYPE_REWARD_VIDEO reward;
    };
    virtual Kind Which() const = 0;
};

}  // namespace td
