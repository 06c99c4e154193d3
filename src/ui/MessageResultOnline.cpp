/*
 * Labels the okay button of the duel's result and, on a press, passes its own dialog to
 * LeaveRunFrom, which closes it and brings the menu back.
 */
#include "ui/MessageResultOnline.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/MessagePauseGame.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/UpdateCountTime.h"

namespace td {

void MessageResultOnline::ShowMessageBox() { run::SetLanguageText(textButOkay, "playBonusButton"); }

void MessageResultOnline::ButtonOkayClick() { LeaveRunFrom(gameObject()); }

}  // namespace td
