// The pick-up pools of the flights (the high coin line and the power-ups
// beside it), on the object Modules::poolOthers names.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace td {

class WorldContent;

// Builds the pool object with its HighItemsController and hidden members,
// and shares it as Modules::poolOthers.
ObjectHandle BuildHighItemsPool(World& world, const WorldContent& content);

}  // namespace td
