// The run's effects: the pick-up sparkles and bursts the pick-up pool plays,
// the particles of a second chance, a board crash and a flight, the cracked
// screen, the bonus road's cover and the distant city behind the normal
// scenery.
#pragma once

#include "content/UiKit.h"

namespace td {

class HighItemsController;
class PageMainGame;
class WorldContent;

// The three pick-up effect pools, under the pool's own object: coin
// sparkles (listParCoins), coin pick-ups with the coin sound
// (listParEatCoins) and other pick-ups with theirs (listParEatItems).
void BuildPickupEffects(World& w, HighItemsController& pool);

// The particles (parReborn and parSkisCollider stay with the runner,
// parSpeedFly streams past the camera), the cracked-screen overlay and the
// bonus road's cover on the interface canvas, and the distant city on the
// camera rig; all on the page, which shares them with the record.
void BuildRunEffects(Ui& ui, GameObject* canvas, GameObject* camera, GameObject* rig, const WorldContent& world,
                     PageMainGame& page);

// The bonus road's cover: shown, it opens to "BGEffectBonusRoadShow", where
// it holds until "TriClose" closes it and it hides itself.
inline constexpr const char* kBonusCoverShown = "BGEffectBonusRoadShow";

}  // namespace td
