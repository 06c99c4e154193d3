// The pause dialog of a run: resume after a 3-2-1 count-down, or give up and
// go home.
//
// Pausing stops the game clock (time scale 0) while the status stays play:
// per-frame movement, physics steps and delayed calls all stand still. The
// dialogs' own motion runs on unscaled time.
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "ui/MessageTimeCount.h"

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

// Leaving a run without crashing: the interstitial check, the track
// position, the best score and the coins banked and saved.
void BankRunAndGoHome();

// The same from a dialog of the run: it closes and the menu comes back.
void LeaveRunFrom(GameObject* dialog);

}  // namespace td
