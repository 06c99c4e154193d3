// The buy button of an upgrade row (two levels below the row).
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class ButtonUpgradesItem : public Component {
    TD_COMPONENT(ButtonUpgradesItem)
public:
    // Given to LevelOf to find the level this button raises.
    int codeItem = 0;
    // Hidden while an error note shows, and shown again afterwards.
    ObjectHandle progressBox;
    LabelRef textCost, textNote, textCoin;
    Color colorError{1, 0, 0, 1};
    // Taken from textNote on the first Start and put back when the error note ends.
    Color originColorNote{1, 1, 1, 1};
    void VisitReferences(ReferenceVisitor& v) override {
        v(progressBox);
        v(textCost.object);
        v(textNote.object);
        v(textCoin.object);
    }
    void Start() override;
    void ButtonClick();
    void ShowError(const std::string& errorData);
    void ReturnValueTotal();

private:
    // Keeps the resting colour from being read twice.
    bool started_ = false;
};

}  // namespace td
