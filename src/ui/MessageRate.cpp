/*
 * Fills in the rating prompt's texts when it opens and starts its closing on the close button or
 * the back key; the rate button's handler stands in MessageSetting.cpp, beside the store address.
 */
#include "ui/MessageRate.h"

#include <string>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/SettingTexts.h"

namespace td {

using namespace setting_texts;

void MessageRate::VisitReferences(ReferenceVisitor& v) {
    v(textTitle.object);
    v(textNote.object);
    v(textButton.object);
}

void MessageRate::StartShowMessage() {
    shownFrame_ = Time::frameCount();
    run::SetLanguageText(textTitle, "menuRate");
    run::SetLanguageText(textNote, "menuNoteRate", true);
    run::SetLanguageText(textButton, "menuButtonRate");
}

void MessageRate::Update() {
    // The back key press that brought the prompt up can still read as pressed in the same frame
    // and would close it at once.
    if (Time::frameCount() == shownFrame_) return;
    if (BackKeyPressed() && gameObject()->activeInHierarchy()) ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() {
    run::FireTrigger(gameObject(), "TriClose");
    Click();
}

}  // namespace td
