// Command-line options of tarvelo-dash.
//
// Parsing is separate from running so that every front door reads the same
// options and the tests can check the rules without starting a game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DeviceInfo.h"

namespace td {

struct Options {
    bool help = false;
    bool headless = false;          // the virtual-clock run even where a window could open
    int fps = 60;                   // virtual frames per second of a headless run
    std::optional<double> seconds;  // run length; at most one of seconds and frames
    std::optional<long long> frames;
    uint64_t seed = 1;
    int width = 480, height = 800;  // virtual screen in pixels
    std::string prefsPath;          // SQLite file of the preferences; empty: the front door's default
    bool fullStart = false;         // headless: splash and loading scenes before the menu
    bool autoplay = false;          // the bot plays (see app/Autoplay.h)
    double autoplayTires = 0;       // seconds of a run before the bot stops steering; 0: never
    std::string scriptPath;         // touch script; empty: none
    std::string dumpPath;           // where state dumps go; "-": standard output; empty: nowhere
    std::string recordPath;         // headless: where the session's recording goes; empty: none
    std::string replayPath;         // headless: a recording to play instead of any other input
    // Desktop front door: the window's size, and a PNG of the last frame
    // to write before stopping (after --frames N, default 2).
    int windowWidth = 540, windowHeight = 960;
    std::string screenshotPath;
    // The game server's base address; "off": none; empty: the one the
    // profile remembers, if any (see app/ServerSetup.h).
    std::string server;
    // Headless: the device's local date and time at the first frame; it then
    // runs with the virtual clock. Empty: 2000-01-01 00:00.
    std::optional<LocalDateTime> clock;

    // Frames a limited run lasts, or nothing when no limit was given.
    std::optional<long long> FrameLimit() const;
};

struct ParsedOptions {
    bool ok = false;
    Options options;
    std::string error;  // one line, without the program name, when !ok
};

// args are the arguments after the program name. "--name value" and
// "--name=value" are both accepted; a repeated option keeps its last value.
ParsedOptions ParseOptions(const std::vector<std::string>& args);
ParsedOptions ParseOptions(int argc, char** argv);

// "2027-01-05T10:00" or "2027-01-05T10:00:30": a valid local date and time.
std::optional<LocalDateTime> ParseClock(std::string_view text);

// The --help text.
std::string OptionsUsage();

}  // namespace td
