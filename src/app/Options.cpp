/*
 * Turns the command line into either a filled Options or one error message, without opening a file
 * or starting anything. ParseOptions walks the arguments, sorts each into a flag, an option with a
 * value or a mistake, and hands the values to Parser, which checks and stores them. The first
 * mistake ends the walk. Rules between options are tested after it, when everything given is
 * known, so the order of the arguments does not matter to them. FrameLimit later turns the stored
 * length into a number of frames.
 */
#include "app/Options.h"

#include <cmath>

#include "app/ParseNumber.h"
#include "app/Printable.h"

namespace td {

namespace {

constexpr int kMaxFps = 1000;
constexpr int kMaxScreenSide = 16384;
// A year of virtual time: far past any run, and at the highest frame rate
// still a frame count a 64-bit integer holds exactly.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
// 31,536,000 seconds at 1000 frames each make 31,536,000,000 frames, more than 32 bits hold, so
// the cast comes before the multiplication.
constexpr long long kMaxFrames = static_cast<long long>(kMaxSeconds) * kMaxFps;

// The state of one parse. After an error the options may be half filled, so they are handed out
// only while the error is empty.
struct Parser {
    Options o;
    std::string error;

    // Keeps the first message and ignores later ones. It returns false so that a failed check can
    // report and leave in one statement.
    bool Fail(std::string msg) {
        // Values come from the command line as they are: escaped for the terminal.
        if (error.empty()) error = Printable(msg);
        return false;
    }

    // "480x800" splits at index 3 into 480 and 800. Both sides are checked before either is
    // stored, so a refused size leaves width and height as they were; text without an 'x' goes
    // straight to the message.
    bool Size(const std::string& v, const std::string& name, int& width, int& height) {
        const auto x = v.find('x');
        if (x != std::string::npos) {
            auto w = ParseWholeInt<int>(std::string_view(v).substr(0, x));
            auto h = ParseWholeInt<int>(std::string_view(v).substr(x + 1));
            if (w && h && *w >= 1 && *h >= 1 && *w <= kMaxScreenSide && *h <= kMaxScreenSide) {
                width = *w;
                height = *h;
                return true;
            }
        }
        return Fail(name + " needs WIDTHxHEIGHT in pixels (1.." + std::to_string(kMaxScreenSide) + "), got '" + v +
                    "'");
    }

    // One option with its value (empty for flags). Returns false on error.
    bool Apply(const std::string& name, const std::string& value) {
        if (name == "--fps") {
            auto n = ParseWholeInt<int>(value);
            // Zero must be refused: a headless run divides by this number to get its frame time.
            if (!n || *n < 1 || *n > kMaxFps)
                return Fail("--fps needs a whole number of frames per second (1.." + std::to_string(kMaxFps) +
                            "), got '" + value + "'");
            o.fps = *n;
        } else if (name == "--seconds") {
            auto s = ParseWholeDouble(value);
            if (!s || *s < 0 || *s > kMaxSeconds)
                return Fail("--seconds needs a number of seconds (0 to " +
                            std::to_string(static_cast<long long>(kMaxSeconds)) + "), got '" + value + "'");
            o.seconds = *s;
        } else if (name == "--autoplay-tires") {
            auto t = ParseWholeDouble(value);
            if (!t || *t < 0 || *t > kMaxSeconds)
                return Fail("--autoplay-tires needs a number of seconds (0 to " +
                            std::to_string(static_cast<long long>(kMaxSeconds)) + "), got '" + value + "'");
            o.autoplayTires = *t;
        } else if (name == "--frames") {
            auto n = ParseWholeInt<long long>(value);
            // Zero is a valid limit: a headless run then stops before its first frame and still
            // writes its final dump.
            if (!n || *n < 0 || *n > kMaxFrames)
                return Fail("--frames needs a whole number of frames (0 to " + std::to_string(kMaxFrames) + "), got '" +
                            value + "'");
            o.frames = *n;
        } else if (name == "--seed") {
            auto n = ParseWholeInt<uint64_t>(value);
            if (!n) return Fail("--seed needs a whole number (0 or more), got '" + value + "'");
            o.seed = *n;
        } else if (name == "--clock") {
            o.clock = ParseClock(value);
            // The field is already overwritten when this fails, which does no harm because a
            // failed parse does not hand out its options.
            if (!o.clock) return Fail("--clock needs a local date and time YYYY-MM-DDTHH:MM, got '" + value + "'");
        } else if (name == "--size") {
            return Size(value, name, o.width, o.height);
        } else if (name == "--window") {
            return Size(value, name, o.windowWidth, o.windowHeight);
        } else if (name == "--screenshot") {
            if (value.empty()) return Fail(name + " needs a path");
            o.screenshotPath = value;
        } else if (name == "--server") {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The word "off" is stored as it stands, as a value of its own.
            if (value != "off" && value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                return Fail("--server needs an http:// or https:// address, or off, got '" + value + "'");
            o.server = value;
        } else if (name == "--record" || name == "--replay") {
            if (value.empty()) return Fail(name + " needs a path");
            (name == "--record" ? o.recordPath : o.replayPath) = value;
            o.headless = true;  // recordings are of the virtual clock's runs
        } else if (name == "--prefs" || name == "--script" || name == "--dump-state") {
            if (value.empty()) return Fail(name + " needs a path");
            (name == "--prefs" ? o.prefsPath : name == "--script" ? o.scriptPath : o.dumpPath) = value;
        }
        // A name without a branch above also ends here and is accepted with its value dropped, so
        // every name in TakesValue needs its branch.
        return true;
    }
};

// Decides whether ParseOptions uses up the next argument. An option handled in Apply but not
// listed here would be reported as unknown.
bool TakesValue(const std::string& name) {
    return name == "--fps" || name == "--seconds" || name == "--frames" || name == "--seed" || name == "--size" ||
           name == "--prefs" || name == "--script" || name == "--dump-state" || name == "--window" ||
           name == "--screenshot" || name == "--server" || name == "--autoplay-tires" || name == "--clock" ||
           name == "--record" || name == "--replay";
}

// Each flag here also needs its line in ParseOptions, or it would be accepted and do nothing.
bool IsFlag(const std::string& name) {
    return name == "--help" || name == "-h" || name == "--headless" || name == "--full-start" || name == "--autoplay";
}

}  // namespace

// Reads fields at fixed positions, so "2027-01-05T10:00" has 16 characters and ":30" added makes
// 19. The length is checked first because the indexing below relies on it.
std::optional<LocalDateTime> ParseClock(std::string_view text) {
    // YYYY-MM-DDTHH:MM, then an optional :SS.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
    if (text.size() == 19 && text[16] != ':') return std::nullopt;
    auto part = [&](size_t at, size_t len) -> std::optional<int> {
        // Digits only, so a field such as "+5" is refused before the conversion sees it.
        for (size_t i = at; i < at + len; ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
        return ParseWholeInt<int>(text.substr(at, len));
    };
    const auto y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2);
    const auto s = text.size() == 19 ? part(17, 2) : std::optional<int>(0);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    LocalDateTime t{*y, *mo, *d, *h, *mi, *s, 0};
    // The digit checks let through a month 13 or a year 0000; these are turned away here.
    if (t.year < 1 || !t.IsValid()) return std::nullopt;
    return t;
}

// An explicit frame count wins over seconds. No value means no limit, and the caller then decides
// when to stop.
std::optional<long long> Options::FrameLimit() const {
    if (frames) return *frames;
    // A little slack so that 0.1 s at 60 frames a second is 6 frames, not 7.
    if (seconds) return static_cast<long long>(std::ceil(*seconds * fps - 1e-6));
    return std::nullopt;
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    Parser p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg, value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            // Splits at the first '=' only, so "--prefs=a=b" gives the value "a=b".
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        if (IsFlag(name)) {
            if (inlineValue) {
                p.Fail(name + " takes no value");
                break;
            }
            // Help does not end the walk: a bad option after it still makes the parse fail.
            if (name == "--help" || name == "-h") p.o.help = true;
            if (name == "--headless") p.o.headless = true;
            if (name == "--full-start") p.o.fullStart = true;
            if (name == "--autoplay") p.o.autoplay = true;
            continue;
        }
        if (TakesValue(name)) {
            if (!inlineValue) {
                // An empty inline value such as "--fps=" does not come here; it goes to Apply as
                // empty text.
                if (i + 1 >= args.size()) {
                    p.Fail(name + " needs a value");
                    break;
                }
                // The next argument is taken whatever it looks like. That lets "--dump-state -"
                // work, and it makes "--fps --headless" fail on the value "--headless".
                value = args[++i];
            }
            if (!p.Apply(name, value)) break;
            continue;
        }
        // A lone "-" counts as a stray argument, not as an option. For "--foo=3" the message names
        // just "--foo".
        if (arg.rfind("-", 0) == 0 && arg != "-")
            p.Fail("unknown option '" + name + "'");
        else
            p.Fail("unexpected argument '" + arg + "'");
        break;
    }
    // Tested after the loop because either option may come first. An earlier error skips these
    // checks.
    if (p.error.empty() && p.o.seconds && p.o.frames) p.Fail("give --seconds or --frames, not both");
    // A replay's input, profile and length are all in its recording.
    if (p.error.empty() && !p.o.replayPath.empty()) {
        if (!p.o.scriptPath.empty() || p.o.autoplay || !p.o.recordPath.empty() || !p.o.prefsPath.empty() ||
            p.o.seconds || p.o.frames)
            p.Fail(
                "--replay takes no other input: not with --script, --autoplay, --record, --prefs, --seconds or "
                "--frames");
    }

    ParsedOptions out;
    out.ok = p.error.empty();
    out.error = std::move(p.error);
    // On failure the caller gets the message and default options, not the half-filled ones.
    if (out.ok) out.options = std::move(p.o);
    return out;
}

ParsedOptions ParseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

// The defaults and limits in this text are typed by hand, so a change to an option has to be
// repeated here.
std::string OptionsUsage() {
    return R"(Usage: tarvelo-dash [options]

Without --headless the game opens its window where the build has one;
otherwise it runs headless.

  --headless          run on a virtual clock with no window, sound or GPU
  --fps N             virtual frames per second (default 60)
  --seconds S         stop after S seconds of virtual time
  --frames N          stop after N frames (not with --seconds)
  --seed N            seed of the game's random generator (default 1)
  --size WxH          virtual screen in pixels (default 480x800)
  --prefs PATH        SQLite file of the saved preferences (default: in memory
                      headless; the desktop keeps the player's in
                      $XDG_DATA_HOME/tarvelo-dash, else ~/.local/share/tarvelo-dash);
                      the device id lives in the file device-id beside it
  --full-start        headless: begin with the splash and loading scenes, as the
                      window does, instead of the menu at once
  --autoplay          the bot plays: taps to play, dodges, jumps, rolls, takes
                      second chances with keys; prints one line per run and a
                      total at the end (without --seconds or --frames: one run)
  --autoplay-tires S  the bot stops steering after S seconds of a run and lets
                      the second chance lapse, so every run ends (soaks)
  --clock DATETIME    headless: the device's local time at the start, e.g.
                      2027-01-05T10:00; it then runs with the virtual clock
                      (scripts move it with 'clock +HOURS')
  --script FILE       touch script to play (see README, "Headless runs")
  --dump-state PATH   write state dumps, one JSON object a line ('-': standard output)
  --record FILE       headless: write the session's recording (every run's
                      touches, frame by frame, with the options and the
                      profile it started from) to FILE at the end
  --replay FILE       headless: play a recording again from the same start,
                      taking no other input; ends with the same final dump
  --window WxH        desktop window size in pixels (default 540x960)
  --screenshot PATH   desktop: render the frames (--frames N, default 2) on a
                      fixed 1/fps clock, write the last one as PNG and stop
  --server URL        the game server (boards, rivals, offers), e.g.
                      http://127.0.0.1:8787; remembered in the profile for
                      later starts; 'off' forgets it (the game then plays
                      offline)
  -h, --help          show this text

Without --seconds or --frames a headless run stops when its script has
played out (at once when there is no script).
Exit status: 0 done, 1 the state dump could not be written, 2 bad options,
or a script that cannot be read or has a malformed line.
)";
}

}  // namespace td
