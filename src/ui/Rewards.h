// The rewards of missions, challenges and the bonus road: paid, saved and
// shown on the reward panel.
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace td {

// Pays reward kind indexBonus (0 coins, 1 keys, 2 hoverboards, 3 head
// starts, 4 score boosters) within the stock caps, saves it at once and
// shows it on panelBonus with its icon, "x" and the amount paid, and the
// title unless empty. Coins are at least 100, in whole hundreds.
void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, Vec3 pointShow);

}  // namespace td
