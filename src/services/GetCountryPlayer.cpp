/*
 * Fills in "US" at start under the configured save key, unless a code is already there.
 */
#include "services/GetCountryPlayer.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "services/LoadListEnemy.h"

namespace td {

void GetCountryPlayer::Start() { EnsureCountryCode(nameVarCodeCountry); }

std::string GetCountryPlayer::ToCountryCode(int /*language*/) { return "US"; }

}  // namespace td
