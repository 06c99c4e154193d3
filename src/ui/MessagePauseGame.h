// The dialogs that interrupt a run: pause (resume after a 3-2-1 count-down,
// or give up and go home), the resume count-down itself, the result of an
// online duel, and the room dialog with its join buttons.
//
// Pausing stops the game clock (time scale 0) while the status stays play:
// per-frame movement, physics steps and delayed calls all stand still. The
// dialogs' own motion runs on unscaled time.
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class MessagePauseGame : public Component {
    TD_COMPONENT(MessagePauseGame)
public:
    ObjectHandle countTimeResume;  // the count-down dialog (with MessageTimeCount)
    ObjectHandle effectCount;      // template of the animated number (with UpdateCountTime)
    ObjectHandle butShareVideo;
    LabelRef textSetting, textGoHome, textButUpVideo;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;

    // After the dialog was shown: captions, share button, the clock stops.
    void ShowMessageBox();
    // The captions in the current language (also after a language change).
    void UpdateLanguages();
    // Resume: the dialog closes and the count-down starts; the clock stays
    // stopped until it ends.
    void ButtonCloseClick();
    // Give up: the run is banked (coins, best score, track position) without
    // the result pages, and the menu comes back.
    void ButtonHomeClick();

private:
    long long shownFrame_ = -1;  // the back key that opened the dialog must not close it
};

class MessageTimeCount : public Component {
    TD_COMPONENT(MessageTimeCount)
public:
    ObjectHandle effectTimeShow;  // the number template; set by the pause dialog
    Vec3 pointShow{0, -35, 0};    // where the number goes, in the dialog's space
    int numberBegin = 3;
    LabelRef textStartIn;

    void VisitReferences(ReferenceVisitor& v) override;
    void StartCount();
};

class MessageResultOnline : public Component {
    TD_COMPONENT(MessageResultOnline)
public:
    LabelRef textButOkay;

    void VisitReferences(ReferenceVisitor& v) override { v(textButOkay.object); }
    void ShowMessageBox();
    // Banks the duel's run like the pause dialog's home button.
    void ButtonOkayClick();
};

class MessageRoom : public Component {
    TD_COMPONENT(MessageRoom)
public:
    ObjectHandle textTitleMessage, nameCompetitor, butKick, butStart;

    void VisitReferences(ReferenceVisitor& v) override;
    // Rooms are not played yet: the kick button sounds, the close button
    // closes the dialog.
    void CallStart() {}
    void ResetDefault() {}
    void UpdateStatus() {}
    void ButtonStart() {}
    void ButtonKick();
    void ButtonClose();
};

class ButtonRoom : public Component {
    TD_COMPONENT(ButtonRoom)
public:
    std::string nameRoom = "Room1";
    ObjectHandle networkManagerBox;  // receiver of the join request

    void VisitReferences(ReferenceVisitor& v) override { v(networkManagerBox); }
    // Sends the join request for nameRoom to networkManagerBox (the list
    // of rooms, through Links::joinRoom), which opens the room.
    void ClickButton();
};

// Leaving a run without crashing: the interstitial check, the track
// position, the best score and the coins banked and saved, then the menu.
void BankRunAndGoHome();

}  // namespace td
