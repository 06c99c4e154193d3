// The flyers of a run: the pets a player can own (one follows the runner
// the whole run) and the bosses that come in ahead of it and open fire.
//
// Pets face ahead (+z) like the runner, about a unit across, and flap or
// spin their parts so they read as alive from the follow camera. Bosses
// face the runner (-z), some three units across, their gun (a
// GunShooterControl on the boss's root) firing the shared shot template
// from a muzzle under the nose; the shot's template is turned so that it
// flies level at the runner's chest height from that muzzle.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace td {

// The layer of the boss's shots (the bot watches it).
inline constexpr const char* kLayerShot = "ZPL-Shot";

struct PetEntry {
    std::string id;     // its code, which is also its place in Modules::listPetFlyUse
    std::string shape;  // "chick", "bat", "drone", "dragon"
    float cost = 0;     // coins; the first pet is every player's own
    int note = 0;       // description entry it shows in the shop
};

// The pet catalogue, in order: entry 0 is the one a new player has.
const std::vector<PetEntry>& PetCatalogue();

struct FlyerTemplates {
    std::vector<ObjectHandle> pets;    // one per catalogue entry, named "Pet_<id>"
    std::vector<ObjectHandle> bosses;  // "Boss_Gunship", "Boss_Saucer"
    ObjectHandle shot, burst;          // the projectile and its hit effect
};

// Builds every flyer template, hidden, under one root marked as a template.
FlyerTemplates BuildFlyerTemplates(World& world);

}  // namespace td
