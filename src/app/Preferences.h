// The preference store a front door runs with: the SQLite file given on the
// command line, or one in memory when there is none.
#pragma once

#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

namespace td {

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path);

}  // namespace td
