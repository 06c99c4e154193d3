// The stored profile: key names and value formats of the preference store.
//
// Each Save* operation of Modules writes one field under its key, through
// the enciphered store, right after the game changed it. The formats here
// are the profile's external form; the save operations and the start-up
// load both go through them.
#pragma once

#include <string>
#include <string_view>

namespace td {

struct ProfileKeys {
    // Track position: the resume point of the track (core/Profile.cpp).
    static constexpr std::string_view SaveIndexTypeTerrain = "SaveIndexTypeTerrain";
    static constexpr std::string_view SaveIndexRunTerrain = "SaveIndexRunTerrain";
    static constexpr std::string_view SavePointRunTerrain = "SavePointRunTerrain";
    static constexpr std::string_view SavePointHeroTerrain = "SavePointHeroTerrain";
    static constexpr std::string_view SaveCodeRunTerrain = "SaveCodeRunTerrain";
    // Wallet and records, written at the end of a run (core/ProfileRun.cpp).
    static constexpr std::string_view SaveScore = "SaveScore";
    static constexpr std::string_view SaveCoin = "SaveCoin";
    static constexpr std::string_view SaveKey = "SaveKey";
    static constexpr std::string_view SaveSkisUnlock = "SaveSkisUnlock";
    static constexpr std::string_view SaveBonusWinFirst = "SaveBonusWinFirst";
};

struct ProfileFormat {
    // Decimal digits with a leading "-" when negative, no grouping.
    static std::string Integer(int value);
    // value x 1000 rounded to the nearest int (halves to even), as an
    // integer; clamped to the int range.
    static std::string Thousandths(float value);
    // Back from Thousandths: every "-" dropped, the digits parsed
    // (IntParseFast), divided by 1000, negated when the text began with "-".
    static float ParseThousandths(std::string_view text);
};

}  // namespace td
