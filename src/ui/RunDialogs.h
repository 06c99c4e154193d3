// Where the pause, count-down, settings, language-list and room dialogs are
// registered (the game scene fills these; the rate prompt is the main
// page's rateBox), and the operations that open them from the main page's
// buttons and the back key.
#pragma once

#include "engine/scene/Handle.h"

namespace td {

struct RunDialogs {
    RunDialogs() = delete;

    static ObjectHandle mesPauseGame;     // MessagePauseGame
    static ObjectHandle mesCountTime;     // MessageTimeCount
    static ObjectHandle mesSetting;       // MessageSetting
    static ObjectHandle listLanguageBox;  // the language list
    static ObjectHandle roomBox;          // MessageRoom

    // The pause button: nothing during a duel or when no run is playing;
    // else the pause dialog opens and the clock stops. True when it opened.
    static bool ButtonPauseGameClick();
    // The settings button: the dialog is filled and opens.
    static void ButtonSettingClick();
    // The rate prompt, filled and opened at once.
    static void ButtonRateClick();
    // The menu's delayed offer: opens the rate prompt only while the menu
    // stands with nothing over it.
    static void ShowRateBox();
    // The duel's end.
    static void ShowResultOnline();

    // True when none of the game's dialogs is shown.
    static bool CheckNoMessageShow();
    // The main page's back key, once per frame while the clock runs: with no
    // dialog open it pauses a run and opens the settings in the menu.
    // (An open dialog reads the back key itself and closes.)
    static void PageBackKey();

    // Connects the rate prompt to the menu reset's delayed offer, and the
    // language list's relabelling to the settings and pause dialogs.
    static void Connect();
    // Every registration dropped (tests).
    static void Clear();
};

// True on the frame the platform back key was pressed.
bool BackKeyPressed();

}  // namespace td
