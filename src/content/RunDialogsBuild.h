// The run's pause dialogs and the settings dialogs, each built by its own
// source (PauseDialogBuild.cpp, SettingsDialogBuild.cpp). BuildGameScene
// calls them after the menu and the HUD.
#pragma once

#include "content/UiKit.h"

namespace td {

class PageMainGame;

// Pause (with the HUD's pause button when the HUD has none), the resume
// count-down with its number, the online result and the room dialog.
void BuildPauseDialogs(Ui& ui, GameObject* canvas, PageMainGame& page);
// Settings (with the menu's settings button when the menu has none) and
// the rate prompt. `bend` is the object that bends the world.
void BuildSettingsDialogs(Ui& ui, GameObject* canvas, PageMainGame& page, ObjectHandle bend);

}  // namespace td
