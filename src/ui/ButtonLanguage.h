// A row of the language list: a tap asks the list to switch to its language.
// It takes the tap itself, so a row cloned from another keeps its own index.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UIEvents.h"

namespace td {

class ButtonLanguage : public Component, public IPointerClickHandler {
    TD_COMPONENT(ButtonLanguage)
public:
    int indexLang = 0;             // the row's language
    ObjectHandle listLanguageBox;  // the list dialog (with MessageListLanguage)

    void VisitReferences(ReferenceVisitor& v) override { v(listLanguageBox); }
    void OnPointerClick(PointerEventData& e) override;
    void ClickButton();
};

}  // namespace td
