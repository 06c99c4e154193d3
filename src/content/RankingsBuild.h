// The rankings page, the run's rival panel and the game server's client
// pieces of the main scene (see RankingsPageBuild.cpp).
#pragma once

#include "content/UiKit.h"

namespace td {

class PageMainGame;

// Builds the page (hidden) and the rival panel in the HUD, and connects the
// run's rival and rankings links. After BuildMenu and BuildHud.
void BuildRankings(Ui& ui, GameObject* canvas, PageMainGame& page);

}  // namespace td
