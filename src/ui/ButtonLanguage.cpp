/*
 * Forwards a row's tap, with the index stored in the row, to the list component on its box; a
 * missing box or component only logs a warning.
 */
#include "ui/ButtonLanguage.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/MessageListLanguage.h"

namespace td {

void ButtonLanguage::OnPointerClick(PointerEventData&) { ClickButton(); }

void ButtonLanguage::ClickButton() {
    GameObject* box = listLanguageBox.Get();
    auto* list = box ? box->GetComponent<MessageListLanguage>() : nullptr;
    if (!list) {
        TD_LOG_WARN("lang", "a language row without its list; language %d not chosen", indexLang);
        return;
    }
    list->ChangeLanguage(indexLang);
}

}  // namespace td
