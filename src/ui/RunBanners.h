// The in-run banners over the HUD: the duel's end and the bonus road.
#pragma once

#include <string>

namespace td {

// The banner that ends a duel: typeMessage 0 won, 1 lost. With a
// milestone title and valueBonus > 0 it also shows both and credits the
// coins at once.
void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
// The bonus-road banner (kind 2); a repeated call restarts it.
void ShowMessageBonusRoad(int typeMessage);

}  // namespace td
