// The main menu's side of the links (core/Links.h): what the menu asks of
// the pages and dialogs above it is asked there; a menu button whose page
// or dialog is missing (its link empty) stays hidden.
#pragma once

namespace td {

// Connects the menu's side of the run and the language list: the progress
// panels at a run start, the page's captions after a language change.
void ConnectMainMenu();

}  // namespace td
