// The headless front door: the game on a virtual clock, driven by a touch
// script, with no window, sound or GPU. Used by tests, benchmarks and CI.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

struct Recording;

// One recorded run played again from the session's start to the frame it
// was banked, with no window, sound or input but the recording's: what the
// game itself made of it. Runs on the calling thread and uses the game's
// one shared record, so one replay at a time per process.
struct ReplayedRun {
    bool ok = false;
    std::string error;  // why it could not be replayed, when !ok
    long long score = 0, coins = 0;
    uint32_t scoreBits = 0;
    bool ended = false;  // the run had ended by then (not only stopped)
    long long frames = 0;
};
ReplayedRun ReplayRecordedRun(const Recording& recording, size_t run);

}  // namespace td
