// Touch scripts for headless runs.
//
// One command a line; '#' starts a comment; blank lines are skipped.
//   wait SECONDS          let the clock run
//   down X Y / move X Y / up X Y
//                         one finger on the touch surface, screen pixels, y up
//   tap X Y               down and up in one frame
//   swipe left|right|up|down
//                         from the screen centre, well past the swipe threshold
//   doubletap             two taps at the centre, 0.1 s apart
//   key back              the platform back key
//   dump                  write the state now
//   clock +HOURS / -HOURS move the device's local clock (a day: +24)
// A whole script is read before the run starts, so a bad line stops the
// run before its first frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

namespace td {

enum class ScriptOp { Wait, Down, Move, Up, Tap, Swipe, DoubleTap, KeyBack, Dump, Clock };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;                                     // 1-based line in the script
    double seconds = 0;                               // Wait; Clock: the move, in seconds
    Vec2 position{};                                  // Down, Move, Up, Tap
    SwipeDirection direction = SwipeDirection::Left;  // Swipe
};

struct ParsedScript {
    bool ok = false;
    std::vector<ScriptCommand> commands;
    std::string error;  // "NAME:LINE: what is wrong", when !ok
};

// `name` only labels the error messages (usually the file's path).
ParsedScript ParseScript(std::string_view text, const std::string& name);
// Reads and parses a file; a file that cannot be read is an error too.
// Only a regular file of at most kMaxScriptBytes is read.
inline constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
ParsedScript LoadScript(const std::string& path);

// Plays parsed commands against the frame clock. Pointer commands become
// synthetic gestures (played one after another, one step a frame); the back
// key goes straight into the next frame's input.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    // Called before each frame with the virtual time the frame starts at:
    // runs every command from the current one up to the next wait that has
    // not yet run out, or to the end. True when it put something straight
    // into `input` (the back key), which the next frame must still see.
    bool Step(double now, GestureSynth& gestures, Input& input, const std::function<void()>& dump);

    // Where `clock` commands go (the seconds to move the device's clock by).
    void SetClockHandler(std::function<void(double seconds)> onClock) { onClock_ = std::move(onClock); }

    // Every command has run and the last wait has run out.
    bool Finished(double now) const { return next_ >= commands_.size() && now + 1e-9 >= due_; }

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    bool started_ = false;
    double due_ = 0;  // script time: where the waits so far have brought it
    std::function<void(double)> onClock_;
};

}  // namespace td
