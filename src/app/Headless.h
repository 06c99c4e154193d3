// The headless front door: the game on a virtual clock, driven by a touch
// script, with no window, sound or GPU. Used by tests, benchmarks and CI.
#pragma once

#include <functional>

#include "app/Options.h"

namespace td {

class Engine;

// For tools that watch a headless session from inside (the benchmarks).
struct HeadlessHooks {
    // Before each frame's Frame(), once the bot and the gestures have acted.
    std::function<void(Engine&, long long frame)> beforeFrame;
    // After each frame's Frame(), with the frame's number.
    std::function<void(Engine&, long long frame)> afterFrame;
};

// Runs a headless session and returns the process exit status: 0 done,
// 1 the state dump could not be written, 2 a script that cannot be read or
// has a malformed line. Messages go
// to standard error; dumps go where options.dumpPath says.
int RunHeadless(const Options& options);
int RunHeadless(const Options& options, const HeadlessHooks& hooks);

}  // namespace td
