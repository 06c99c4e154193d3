// The language list dialog: one row per offered language (its flag and its
// name written in its own font); a row's tap switches the game to that
// language at once, stores the choice and relabels the screens that are
// open, then closes the list.
#pragma once

#include <functional>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class MessageListLanguage : public Component {
    TD_COMPONENT(MessageListLanguage)
public:
    ObjectHandle settingBox;   // the settings dialog, relabelled after a change
    ObjectHandle pauseBox;     // the pause dialog, likewise
    ObjectHandle contentList;  // the rows' parent; holds the template row "Item"
    LabelRef textTitle;

    // The list of the main scene, set when the scene is built.
    static ObjectHandle sceneBox;

    void VisitReferences(ReferenceVisitor& v) override {
        v(settingBox);
        v(pauseBox);
        v(contentList);
        v(textTitle.object);
    }
    // The back key closes the list while it is shown.
    void Update() override;

    // Fills the title and the rows; called after the dialog is shown.
    void StartShowMessage();
    // Switches to language `indexLang`, stores it, relabels, closes the list.
    void ChangeLanguage(int indexLang);
    // The closing motion and the click sound.
    void CloseListLanguage();

    // What the settings dialog's language button does after its click
    // sound: shows the list on top of the interface, fires its opening
    // motion and fills it. A missing box is skipped.
    static void Open(ObjectHandle box);
    static void Open() { Open(sceneBox); }
};

}  // namespace td
