/*
 * Starts the count-down by cloning the number template under this dialog and giving the copy its
 * place, its start value and the dialog as its owner; the counting itself is left to the copy's
 * UpdateCountTime.
 */
#include "ui/MessageTimeCount.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/UpdateCountTime.h"

namespace td {

void MessageTimeCount::VisitReferences(ReferenceVisitor& v) {
    v(effectTimeShow);
    v(textStartIn.object);
}

void MessageTimeCount::StartCount() {
    run::SetLanguageText(textStartIn, "playStartIn");
    GameObject* templ = effectTimeShow.Get();
    if (!templ) {
        TD_LOG_WARN("dialog", "the count-down has no number to show; the game goes on at once");
        // The pause stopped the clock, and with no number to finish the count the run would stay
        // frozen.
        Time::SetTimeScale(1);
        gameObject()->SetActive(false);
        return;
    }
    GameObject* number = gameObject()->world().Instantiate(templ, &transform());
    number->transform().SetLocalPosition(pointShow);
    number->transform().SetLocalRotation(Quat{});
    if (auto* rect = number->GetComponent<UIRect>()) rect->anchoredPosition = {pointShow.x, pointShow.y};
    if (auto* count = number->GetComponent<UpdateCountTime>()) {
        count->parentMe = gameObject();
        count->timeBegin = numberBegin;
    }
    number->MarkPrefab(false);
    // Activated last, so the number starts with its place, owner and start value already set.
    number->SetActive(true);
}

}  // namespace td
