// The headless front door: the game on a virtual clock, driven by a touch
// script, with no window, sound or GPU. Used by tests, benchmarks and CI.
#pragma once

#include "app/Options.h"

namespace td {

// Runs a headless session and returns the process exit status: 0 done,
// 1 the state dump could not be written, 2 a script that cannot be read or
// has a malformed line. Messages go
// to standard error; dumps go where options.dumpPath says.
int RunHeadless(const Options& options);

}  // namespace td
