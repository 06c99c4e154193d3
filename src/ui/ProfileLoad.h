// The start-up load of the profile and the settings save. They reach the
// language tables (codes, supported flags, the no-name text), so they sit
// here with them rather than in core; Modules declares them.
#pragma once

#include <string>
#include <string_view>

namespace td {

// The country a device language points at, as a two-letter code ("Russian"
// gives "RU", "Vietnamese" "VN"); the language tables use the same codes,
// which is how the profile load adopts the device's language. "US" for
// English and for every language the game does not know.
std::string LanguageCountryCode(std::string_view language);

}  // namespace td
