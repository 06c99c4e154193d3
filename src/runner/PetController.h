// A pet's catalogue entry, on each pet template: its code (also its place
// in Modules::listPetFlyUse), its price in coins, its line of the board
// descriptions (pets share them) and the badge of a sale. The characters
// page lists the pets by it; the run flies the one whose code is in use.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace td {

class PetController : public Component {
    TD_COMPONENT(PetController)
public:
    std::string idPet;
    float costPet = 10000;
    int notePet = 0;  // entry of the text list heroInfoHoverboard
    ImageRef iconSale;
};

}  // namespace td
