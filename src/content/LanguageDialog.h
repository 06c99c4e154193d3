// The language list dialog of the main scene: a title pill that grows with
// its caption, a column of rows (flag and name; the first row is the
// template "Item" the list clones), a close button.
#pragma once

namespace td {

class GameObject;
struct Ui;

// Builds the dialog under the canvas, hidden, registers it as the scene's
// list (MessageListLanguage::sceneBox) and draws the flags when the
// start-up resources gave none. Returns the dialog's object; the settings
// and pause dialogs go into its MessageListLanguage's settingBox / pauseBox.
GameObject* BuildLanguageList(Ui& ui, GameObject* canvas);

}  // namespace td
