// The power-up models a runner wears: a hoverboard per board code, the
// sneakers (one per foot), the magnet in the right hand, the jet pack on
// the back and the cable rig over the head. Each template carries its
// attachment settings for every runner body, so the runner code can hang
// a copy from the right joint with the right placement.
#pragma once

#include <string>
#include <vector>

#include "content/CharacterContent.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace td {

struct WornModelTemplates {
    ObjectHandle shoeLeft, shoeRight, magnet, rocket, cable;
    std::vector<ObjectHandle> boards;  // one per code of kBoardCodes, in that order
};

// The board codes there are models for ("001" is every player's first).
extern const std::vector<std::string> kBoardCodes;

// Builds the hidden templates under one root marked as a template, with
// placements for each of `bodies` (their code and proportions).
WornModelTemplates BuildWornModels(World& world, const std::vector<CharacterData>& bodies);

// The board code a board template was built for ("" for anything else).
std::string BoardCodeOf(const GameObject& board);

}  // namespace td
