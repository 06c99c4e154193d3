// The item and reward icons, painted by code: each kind a shape and a colour
// of its own inside a dark outline, so the item buttons, the timed panels and
// the reward panel tell them apart at a glance.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/GameEnums.h"

namespace td {

struct Sprite;

// Every kind that has an icon.
enum class IconKind {
    hoverboard,
    sneakers,
    magnet,
    jetpack,
    multiplier,
    cable,
    trampoline,
    coins,
    keys,
    headStart,
    scoreBooster,
    mysteryBox,
};
inline constexpr int kIconKindCount = 12;
std::string_view IconName(IconKind kind);

struct IconPixels {
    int size = 0;
    std::vector<uint8_t> rgba;  // rows from the top, straight alpha
};

// Paints one icon, size x size pixels.
IconPixels DrawIcon(IconKind kind, int size = 96);
// The icon as an interface picture named after its kind.
ImageRef MakeIcon(IconKind kind, int size = 96);

// The item icons in the order the power-ups use them (hoverboard, sneakers,
// magnet, jet pack, multiplier, cable ride, then the trampoline), and the
// reward icons by reward kind (coins, keys, hoverboards, head starts, score
// boosters).
std::vector<ImageRef> ItemIconList();
std::vector<ImageRef> RewardIconList();

// Fills the record's icon lists and the head-start and booster icons where
// nothing registered them yet.
void RegisterItemIcons();

}  // namespace td
