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

// The menu's share, invite, record and share-video buttons, the share and
// invite dialogs, finding opponents and its rooms, the share-video buttons
// of the pause and second-chance dialogs, and the recorder. After the pause
// dialogs (it puts the room dialog over its own).
void BuildShareDialogs(Ui& ui, GameObject* canvas, PageMainGame& page);

}  // namespace td
