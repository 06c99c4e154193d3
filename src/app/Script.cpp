/*
 * Turns script text into a list of commands and plays that list against a frame clock. LoadScript
 * bounds what is read from disk and hands the text to ParseScript, which cuts each line into words
 * and lets a LineParser fill one command. The first bad line discards the whole list, so a caller
 * gets a complete script or an error. ScriptRunner::Step then walks the list across frames: next_
 * is the place reached and due_ the script time reached, and both carry over from call to call.
 */
#include "app/Script.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/ParseNumber.h"
#include "app/Printable.h"

namespace td {

namespace {

// Waits end on the first frame at or past their time; frame times are sums
// of doubles, so allow for the last bit.
constexpr double kTimeSlack = 1e-9;
// Bounds of what a line may say: positions far off any screen and waits
// longer than any session are mistakes, not touches.
constexpr double kMaxPixels = 100000;
constexpr double kMaxWait = 1e6;

// The words are views into `line`, not copies, so the script text must outlive them. Runs of
// blanks yield no empty words: trailing blanks leave j equal to i, and nothing is pushed.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Made afresh for each line, so `error` belongs to that line alone. `name` is a reference and must
// outlive the parser.
struct LineParser {
    const std::string& name;
    int line;
    std::string error;

    // Returns false so that a check can record its message and leave in one statement. Name and
    // message both go through Printable because either may carry raw bytes from the path or the
    // script.
    bool Fail(const std::string& msg) {
        error = Printable(name) + ":" + std::to_string(line) + ": " + Printable(msg);
        return false;
    }

    // The command itself is w[0], so the argument count is size() - 1. `w` must not be empty or
    // that subtraction wraps around; ParseScript skips lines without words before it gets here.
    bool Arity(std::string_view cmd, const std::vector<std::string_view>& w, size_t n, const char* usage) {
        if (w.size() - 1 == n) return true;
        return Fail("'" + std::string(cmd) + "' takes " + usage + ", got " + std::to_string(w.size() - 1) +
                    (w.size() - 1 == 1 ? " argument" : " arguments"));
    }

    bool Point(std::string_view cmd, const std::vector<std::string_view>& w, ScriptCommand& c) {
        if (!Arity(cmd, w, 2, "a position X Y")) return false;
        auto x = ParseWholeDouble(w[1]);
        auto y = ParseWholeDouble(w[2]);
        // The limit is inclusive: 100000 and -100000 pass, 100001 does not. The arity check above
        // has to come first, since w[1] and w[2] are read without further tests.
        if (!x || !y || std::fabs(*x) > kMaxPixels || std::fabs(*y) > kMaxPixels)
            return Fail("'" + std::string(cmd) + "' needs numbers X Y in pixels (at most " +
                        std::to_string(int(kMaxPixels)) + " from 0), got '" + std::string(w[1]) + " " +
                        std::string(w[2]) + "'");
        c.position = {static_cast<float>(*x), static_cast<float>(*y)};
        return true;
    }

    // `c` is filled as the checks go along, so after a false return it may hold an op without
    // valid arguments and must be dropped.
    bool Parse(const std::vector<std::string_view>& w, ScriptCommand& c) {
        const std::string_view cmd = w[0];
        c.line = line;
        if (cmd == "wait") {
            c.op = ScriptOp::Wait;
            if (!Arity(cmd, w, 1, "a number of seconds")) return false;
            auto s = ParseWholeDouble(w[1]);
            if (!s || *s < 0 || *s > kMaxWait)
                return Fail("'wait' needs a number of seconds (0 to " + std::to_string(int(kMaxWait)) + "), got '" +
                            std::string(w[1]) + "'");
            c.seconds = *s;
            return true;
        }
        if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
            c.op = cmd == "down"   ? ScriptOp::Down
                   : cmd == "move" ? ScriptOp::Move
                   : cmd == "up"   ? ScriptOp::Up
                                   : ScriptOp::Tap;
            return Point(cmd, w, c);
        }
        if (cmd == "swipe") {
            c.op = ScriptOp::Swipe;
            if (!Arity(cmd, w, 1, "a direction (left, right, up or down)")) return false;
            const std::string_view d = w[1];
            if (d == "left")
                c.direction = SwipeDirection::Left;
            else if (d == "right")
                c.direction = SwipeDirection::Right;
            else if (d == "up")
                c.direction = SwipeDirection::Up;
            else if (d == "down")
                c.direction = SwipeDirection::Down;
            else
                return Fail("unknown swipe direction '" + std::string(d) + "' (left, right, up or down)");
            return true;
        }
        if (cmd == "doubletap" || cmd == "dump") {
            c.op = cmd == "dump" ? ScriptOp::Dump : ScriptOp::DoubleTap;
            return Arity(cmd, w, 0, "no arguments");
        }
        if (cmd == "key") {
            c.op = ScriptOp::KeyBack;
            if (!Arity(cmd, w, 1, "a key name (back)")) return false;
            if (w[1] != "back") return Fail("unknown key '" + std::string(w[1]) + "' (only back)");
            return true;
        }
        if (cmd == "clock") {
            c.op = ScriptOp::Clock;
            if (!Arity(cmd, w, 1, "a signed number of hours (+24, -3)")) return false;
            const std::string_view h = w[1];
            // The sign is mandatory, so "24" is refused, and the length test turns away a bare "+"
            // or "-". The sign is cut off before parsing and applied again below.
            auto hours = h.size() > 1 && (h[0] == '+' || h[0] == '-') ? ParseWholeDouble(h.substr(1)) : std::nullopt;
            // More than a century either way is a typing slip, not a test.
            if (!hours || *hours > 24.0 * 366 * 100)
                return Fail("'clock' needs a signed number of hours (+24, -3), got '" + std::string(h) + "'");
            // Stored in seconds: "+24" becomes 86400 and "-3" becomes -10800.
            c.seconds = (h[0] == '-' ? -*hours : *hours) * 3600.0;
            return true;
        }
        return Fail("unknown command '" + std::string(cmd) + "'");
    }
};

}  // namespace

// Text with no commands at all, even empty text, is a valid script with an empty list.
ParsedScript ParseScript(std::string_view text, const std::string& name) {
    ParsedScript out;
    int lineNo = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a newline, end is text.size(), so start lands one past it and
        // the loop stops. A newline at the very end adds no extra line.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so error messages match the line
        // numbers of the file.
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Words splits on spaces and tabs only; without this, a file with CRLF line ends would
        // give "left\r" as the last word and the command would be refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        if (words.empty()) continue;
        LineParser p{name, lineNo, {}};
        ScriptCommand c;
        if (!p.Parse(words, c)) {
            out.error = p.error;
            out.commands.clear();
            return out;
        }
        out.commands.push_back(c);
    }
    out.ok = true;
    return out;
}

ParsedScript LoadScript(const std::string& path) {
    ParsedScript out;
    // Only a regular file, and only up to the cap: a directory, a device or
    // a pipe that never ends is not a script.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (stat(path.c_str(), &st) != 0) {
        out.error = Printable(path) + ": cannot read the script";
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = Printable(path) + ": not a regular file, cannot be a script";
        return out;
    }
    if (st.st_size > static_cast<off_t>(kMaxScriptBytes)) {
        out.error = Printable(path) + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = Printable(path) + ": cannot read the script";
        return out;
    }
    // Read at most one byte past the cap, in case the file grew meanwhile.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer leaves the stream in a failed state, which is normal here.
    // gcount tells how much arrived, and the rest of the zero-filled buffer is cut away.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        out.error = Printable(path) + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return out;
    }
    return ParseScript(text, path);
}

bool ScriptRunner::Step(double now, GestureSynth& gestures, Input& input, const std::function<void()>& dump) {
    if (!started_) {
        started_ = true;
        // Script time begins at the first frame stepped, so the first wait counts from there and
        // not from time zero.
        due_ = now;
    }
    bool queued = false;
    // A wait from an earlier frame is still running. Its command has already been passed, so due_
    // alone holds the script back.
    if (now + kTimeSlack < due_) return queued;
    while (next_ < commands_.size()) {
        // Advanced before the command runs, so a wait that returns early is not added to due_
        // again on the next frame.
        const ScriptCommand& c = commands_[next_++];
        switch (c.op) {
            case ScriptOp::Wait:
                // Counted from where the last wait ended, not from this frame,
                // so a long script does not drift by a frame per wait.
                due_ += c.seconds;
                // At 60 frames a second from 0, two waits of 0.02 are due at 0.02 and 0.04 and end
                // on the frames at 0.033 and 0.05. Counted from the frame, the second would be due
                // at 0.053 and end at 0.067. After a long frame, several waits can run out in one
                // call.
                if (now + kTimeSlack < due_) return queued;
                break;
            case ScriptOp::Down:
                gestures.Down(c.position);
                break;
            case ScriptOp::Move:
                gestures.Move(c.position);
                break;
            case ScriptOp::Up:
                gestures.Up(c.position);
                break;
            case ScriptOp::Tap:
                gestures.Tap(c.position);
                break;
            case ScriptOp::Swipe:
                gestures.Swipe(c.direction);
                break;
            case ScriptOp::DoubleTap:
                gestures.DoubleTap();
                break;
            case ScriptOp::KeyBack:
                input.QueueKey(Key::Back);
                // Set only here: the other commands go through `gestures` or a callback and put
                // nothing straight into `input`.
                queued = true;
                break;
            case ScriptOp::Dump:
                if (dump) dump();
                break;
            case ScriptOp::Clock:
                // Without a handler the command is passed over and the script goes on.
                if (onClock_) onClock_(c.seconds);
                break;
        }
    }
    return queued;
}

}  // namespace td
