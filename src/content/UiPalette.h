// The interface's one palette: every panel, caption and icon of the menu,
// the HUD, the pages and the dialogs takes its colours from here, so the
// screens read as one game. Warm gold and sky blue on deep plum panels.
#pragma once

#include "engine/math/Math.h"

namespace td::ink {

inline constexpr Color kPanel{0.176f, 0.118f, 0.227f, 0.82f};  // HUD and counter panels, see-through
inline constexpr Color kCard{0.204f, 0.141f, 0.259f, 0.95f};   // dialog cards
inline constexpr Color kCardLight = Color::Hex(0x4a3566);      // raised parts inside a card
inline constexpr Color kText = Color::Hex(0xfffbf0);           // captions and numbers
inline constexpr Color kTextDim = Color::Hex(0xc9b8dd);        // notes and secondary text
inline constexpr Color kOutline = Color::Hex(0x2a1408);        // text outline
inline constexpr Color kGold = Color::Hex(0xffc21a);           // coins, the main call to action
inline constexpr Color kGoldRim = Color::Hex(0xd98e04);
inline constexpr Color kKey = Color::Hex(0x5ec8f2);          // keys, progress bars
inline constexpr Color kBoard = Color::Hex(0xf95738);        // hoverboards
inline constexpr Color kTitle = Color::Hex(0xffd166);        // titles, highlighted captions
inline constexpr Color kScoreBottom = Color::Hex(0xffcf70);  // lower colour of the gradient texts
inline constexpr Color kBuy = Color::Hex(0x3fb950);          // confirm / buy
inline constexpr Color kCancel = Color::Hex(0xc0504d);       // cancel / close
inline constexpr Color kButton = Color::Hex(0x7b4fc9);       // plain menu buttons
inline constexpr Color kButtonRim = Color::Hex(0x4b2a86);
inline constexpr Color kDisabled = Color::Hex(0x6b6477);  // a button that cannot be used now
inline constexpr Color kDim{0.05f, 0.03f, 0.08f, 0.5f};   // behind an open dialog
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace td::ink
