// The language list's flags, painted by code: stripes, discs, crosses and
// stars on a 3:2 card with rounded corners. One flag per language, in the
// language order of AllLanguages (English shows the Union flag, Arabic the
// Saudi one, as the language codes do).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace td {

struct Sprite;

struct FlagPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, straight alpha
};

// Paints the flag of a language at the given size (at least 3 x 2 pixels);
// a language out of range paints a plain grey card (and is logged).
FlagPixels DrawLanguageFlag(int language, int width, int height);

// The flag as an interface sprite owning its texture.
std::shared_ptr<const Sprite> MakeLanguageFlag(int language, int width = 96, int height = 64);
// Every language's flag, in language order.
std::vector<std::shared_ptr<const Sprite>> MakeLanguageFlags();

}  // namespace td
