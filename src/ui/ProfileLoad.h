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

// The device id the profile is read and written with, settled before the
// first value is read or written (the loading scene calls it first of all;
// LoadDataSave again, which is then a look-up):
// - the profile remembers the id it was written with; when the device's id
//   file was lost or damaged (a new id made on this start), the remembered
//   one is put back, so every value reads as it was saved;
// - a valid id that differs from the remembered one (the profile came from
//   another device) leaves the values unreadable, as they should be; a copy
//   of the store is kept aside first, since the next saves write over them;
// - the remembered id becomes this one.
std::string SettleDeviceId();

// The key the profile's values are enciphered with on the device of that id.
std::string KeyFromDeviceId(const std::string& id);

// Loads the whole profile from the preference store; once, at start-up.
void LoadDataSave();
// Every setting, the language as its code.
void SaveSettingValue();

}  // namespace td
