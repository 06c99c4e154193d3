/*
 * Checks the script language from text to played frames. The parse tests feed text to ParseScript,
 * or a file to LoadScript, and compare the commands with their line numbers, or the error message.
 * The run tests go through PlayScript, which parses a script, steps it on a simulated clock and
 * records the frame of each dump, pointer event and back key. No real time passes, so the expected
 * frame numbers are exact.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/Script.h"

namespace td {
namespace {

TEST(ScriptParseTest, EveryCommandWithCommentsAndBlankLines) {
    // The spacing varies on purpose: leading blanks, a tab between words, a trailing comment and
    // one Windows line ending must all parse like the plain form.
    const std::string text =
        "# a whole-line comment\n"
        "\n"
        "wait 0.5\n"
        "  down 10 20   # trailing comment\n"
        "move\t15.5 -3\n"
        "up 15.5 300\r\n"
        "tap 240 400\n"
        "   \n"
        "swipe left\n"
        "swipe right\n"
        "swipe up\n"
        "swipe down\n"
        "doubletap\n"
        "key back\n"
        "dump";  // no newline at the end
    const ParsedScript s = ParseScript(text, "s.txt");
    ASSERT_TRUE(s.ok) << s.error;
    // Fatal on a mismatch, because the checks below index the commands without testing the size
    // again.
    ASSERT_EQ(s.commands.size(), 12u);

    struct Want {
        ScriptOp op;
        int line;
    };
    // Lines are counted from 1 and include those that yield no command, so 1, 2 and 8 are missing
    // here: a comment, an empty line and one of blanks only.
    const std::vector<Want> want = {{ScriptOp::Wait, 3},       {ScriptOp::Down, 4},     {ScriptOp::Move, 5},
                                    {ScriptOp::Up, 6},         {ScriptOp::Tap, 7},      {ScriptOp::Swipe, 9},
                                    {ScriptOp::Swipe, 10},     {ScriptOp::Swipe, 11},   {ScriptOp::Swipe, 12},
                                    {ScriptOp::DoubleTap, 13}, {ScriptOp::KeyBack, 14}, {ScriptOp::Dump, 15}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(s.commands[i].op, want[i].op) << "command " << i;
        EXPECT_EQ(s.commands[i].line, want[i].line) << "command " << i;
    }
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 0.5);
    EXPECT_EQ(s.commands[1].position, Vec2(10, 20));
    EXPECT_EQ(s.commands[2].position, Vec2(15.5f, -3));
    EXPECT_EQ(s.commands[3].position, Vec2(15.5f, 300));
    EXPECT_EQ(s.commands[4].position, Vec2(240, 400));
    EXPECT_EQ(s.commands[5].direction, SwipeDirection::Left);
    EXPECT_EQ(s.commands[6].direction, SwipeDirection::Right);
    EXPECT_EQ(s.commands[7].direction, SwipeDirection::Up);
    EXPECT_EQ(s.commands[8].direction, SwipeDirection::Down);
}

TEST(ScriptParseTest, EmptyAndCommentOnlyScriptsAreFine) {
    // No commands is a valid result and not an error, whether the text is empty or holds only
    // newlines and comments.
    for (const char* text : {"", "\n\n", "# nothing\n   # at all\n"}) {
        const ParsedScript s = ParseScript(text, "s.txt");
        EXPECT_TRUE(s.ok) << s.error;
        EXPECT_TRUE(s.commands.empty());
    }
}

struct BadScript {
    const char* text;
    const char* error;  // the whole message
};

TEST(ScriptParseTest, MalformedLinesNameTheirLine) {
    // Two literals are split after \xe9 and \x9b because a hex escape takes in every hex digit
    // that follows: joined up, the f of "ft" or the 31 of "31m" would become part of the escape.
    // In the comment marker case, "tap 1#2 3" is cut to "tap 1", hence 1 argument.
    const std::vector<BadScript> cases = {
        {"wait 1\n\n# c\nwait 1\nwait 1\nwait 1\njmup\n", "script.txt:7: unknown command 'jmup'"},
        {"Wait 1\n", "script.txt:1: unknown command 'Wait'"},
        {"wait\n", "script.txt:1: 'wait' takes a number of seconds, got 0 arguments"},
        {"wait -1\n", "script.txt:1: 'wait' needs a number of seconds (0 to 1000000), got '-1'"},
        {"wait soon\n", "script.txt:1: 'wait' needs a number of seconds (0 to 1000000), got 'soon'"},
        {"wait 1e18\n", "script.txt:1: 'wait' needs a number of seconds (0 to 1000000), got '1e18'"},
        {"tap 1e300 5\n", "script.txt:1: 'tap' needs numbers X Y in pixels (at most 100000 from 0), got '1e300 5'"},
        // What a line says comes back escaped: no raw control bytes reach a
        // terminal, broken UTF-8 shows as bytes, good UTF-8 as it is.
        {"\x1b[2Jjump\n", "script.txt:1: unknown command '\\x1b[2Jjump'"},
        {"swipe l\xe9"
         "ft\n",
         "script.txt:1: unknown swipe direction 'l\\xe9ft' (left, right, up or down)"},
        {"swipe \xc3\xa9\n", "script.txt:1: unknown swipe direction '\xc3\xa9' (left, right, up or down)"},
        {"key \xc2\x9b"
         "31m\n",
         "script.txt:1: unknown key '\\xc2\\x9b31m' (only back)"},
        {"key a\\b\n", "script.txt:1: unknown key 'a\\\\b' (only back)"},
        {"wait 1 2\n", "script.txt:1: 'wait' takes a number of seconds, got 2 arguments"},
        {"\ntap 10\n", "script.txt:2: 'tap' takes a position X Y, got 1 argument"},
        {"down 1 2 3\n", "script.txt:1: 'down' takes a position X Y, got 3 arguments"},
        {"move x 2\n", "script.txt:1: 'move' needs numbers X Y in pixels (at most 100000 from 0), got 'x 2'"},
        {"up 1 2px\n", "script.txt:1: 'up' needs numbers X Y in pixels (at most 100000 from 0), got '1 2px'"},
        {"swipe\n", "script.txt:1: 'swipe' takes a direction (left, right, up or down), got 0 arguments"},
        {"swipe sideways\n", "script.txt:1: unknown swipe direction 'sideways' (left, right, up or down)"},
        {"doubletap now\n", "script.txt:1: 'doubletap' takes no arguments, got 1 argument"},
        {"dump all\n", "script.txt:1: 'dump' takes no arguments, got 1 argument"},
        {"key\n", "script.txt:1: 'key' takes a key name (back), got 0 arguments"},
        {"key home\n", "script.txt:1: unknown key 'home' (only back)"},
        {"clock 24\n", "script.txt:1: 'clock' needs a signed number of hours (+24, -3), got '24'"},
        {"clock +\n", "script.txt:1: 'clock' needs a signed number of hours (+24, -3), got '+'"},
        {"clock +1e9\n", "script.txt:1: 'clock' needs a signed number of hours (+24, -3), got '+1e9'"},
        {"clock +1 +2\n", "script.txt:1: 'clock' takes a signed number of hours (+24, -3), got 2 arguments"},
        // A comment marker inside a word still ends the line there.
        {"tap 10 20#x\ntap 1#2 3\n", "script.txt:2: 'tap' takes a position X Y, got 1 argument"},
        // Only the first bad line is reported, and no half-parsed commands leak.
        {"dump\nbad1\nbad2\n", "script.txt:2: unknown command 'bad1'"},
        // Windows line endings count lines the same way.
        {"dump\r\ndump\r\nnope\r\n", "script.txt:3: unknown command 'nope'"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedScript s = ParseScript(c.text, "script.txt");
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.error, c.error);
        // Must hold even when good lines come before the bad one, as in "dump\nbad1\nbad2\n",
        // where the first dump is dropped too.
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(ScriptParseTest, AMissingFileIsAnError) {
    const ParsedScript s = LoadScript("/nonexistent/dir/script.txt");
    EXPECT_FALSE(s.ok);
    // Only the path is looked for, so the rest of the message can change without breaking the
    // test.
    EXPECT_NE(s.error.find("/nonexistent/dir/script.txt"), std::string::npos);
}

TEST(ScriptParseTest, LoadedFilesReportTheirPath) {
    // The process id keeps test processes running at the same time from writing to each other's
    // file.
    const std::string path = ::testing::TempDir() + "td_script_test_" + std::to_string(getpid()) + ".txt";
    {
        // The stream lives in its own block so that it is flushed and closed before LoadScript
        // reads the file.
        std::ofstream f(path);
        f << "dump\nswipe left\nswipe back\n";
    }
    const ParsedScript s = LoadScript(path);
    // Removed before the checks, so the file goes away even when they fail.
    std::remove(path.c_str());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, path + ":3: unknown swipe direction 'back' (left, right, up or down)");
}

// Runs a script on a frame clock the way the headless loop does and notes
// in which frame each dump and each pointer event happened.
struct Played {
    std::vector<long long> dumpFrames;
    std::vector<std::pair<long long, TouchPhase>> pointer;
    std::vector<long long> backFrames;
    // One more than the last frame played, or 0 when the script is done before its first frame is.
    long long framesRun = 0;
};

// maxFrames bounds the loop, so a script that never finishes gives a failed expectation and not a
// hang.
Played PlayScript(const std::string& text, double fps, long long maxFrames = 10000) {
    ParsedScript parsed = ParseScript(text, "t");
    // Not an ASSERT, which can only be used in functions returning void.
    EXPECT_TRUE(parsed.ok) << parsed.error;
    ScriptRunner runner(parsed.commands);
    GestureSynth synth;
    Input input;
    Played out;
    const double dt = 1.0 / fps;
    for (long long frame = 0; frame < maxFrames; ++frame) {
        // Multiplied out from the frame number; adding dt each frame would pile up rounding error
        // and could shift a wait's end by a frame.
        const double now = frame * dt;
        const bool pending = runner.Step(now, synth, input, [&] { out.dumpFrames.push_back(frame); });
        // Leaves before the frame is played, so a closing dump is recorded but adds nothing to
        // framesRun. The pending flag holds the loop for one more frame when the last command is a
        // key press, and Idle holds it while a gesture is still moving.
        if (runner.Finished(now) && synth.Idle() && !pending) break;
        // The gesture feeds the input before BeginFrame, and the events are read after it, so a
        // touch is noted in the frame that started it.
        synth.Step(input, dt);
        input.BeginFrame();
        for (const auto& e : input.events()) out.pointer.push_back({frame, e.phase});
        if (input.GetKeyDown(Key::Back)) out.backFrames.push_back(frame);
        out.framesRun = frame + 1;
    }
    return out;
}

TEST(ScriptRunTest, WaitsFollowTheFrameClockWithoutDrift) {
    // Ten waits of 0.1 s at 60 frames a second end at exactly frame 60;
    // one frame of rounding per wait would end at 70.
    std::string text = "dump\n";
    for (int i = 0; i < 10; ++i) text += "wait 0.1\n";
    text += "dump\nwait 0.25\ndump\n";
    const Played p = PlayScript(text, 60);
    // At 60 frames a second 0.25 s is 15 frames, which puts the third dump at 60 + 15 = 75.
    EXPECT_EQ(p.dumpFrames, (std::vector<long long>{0, 60, 75}));
    // Nothing left to do after the last dump: no frame runs for it.
    EXPECT_EQ(p.framesRun, 75);
}

TEST(ScriptRunTest, AWaitShorterThanAFrameEndsOnTheNextFrame) {
    const Played p = PlayScript("wait 0.01\ndump\nwait 0\ndump\n", 30);
    // A frame lasts about 0.033 s here, so the 0.01 s wait is over by frame 1. The zero wait costs
    // no frame, and the second dump lands in frame 1 as well.
    EXPECT_EQ(p.dumpFrames, (std::vector<long long>{1, 1}));
}

TEST(ScriptRunTest, PointerCommandsBecomeEventsInTheirFrames) {
    const Played p = PlayScript("tap 5 5\nwait 0.5\ndown 1 1\nwait 0.1\nup 1 1\nkey back\n", 60);
    using P = TouchPhase;
    // A tap begins and ends within one frame. The waits then add 0.5 * 60 = 30 and 0.1 * 60 = 6
    // frames, giving 30 and 36.
    EXPECT_EQ(p.pointer, (std::vector<std::pair<long long, TouchPhase>>{
                             {0, P::Began}, {0, P::Ended}, {30, P::Began}, {36, P::Ended}}));
    // The back key at the very end still gets its frame.
    EXPECT_EQ(p.backFrames, (std::vector<long long>{36}));
    EXPECT_EQ(p.framesRun, 37);
}

TEST(ScriptRunTest, AScriptEndingInAGestureRunsUntilTheFingerLifts) {
    const Played p = PlayScript("swipe up\n", 60);
    // Fatal, since front() and back() are undefined on an empty vector.
    ASSERT_EQ(p.pointer.size(), 6u);
    EXPECT_EQ(p.pointer.front(), (std::pair<long long, TouchPhase>{0, TouchPhase::Began}));
    EXPECT_EQ(p.pointer.back(), (std::pair<long long, TouchPhase>{5, TouchPhase::Ended}));
    // Frames 0 to 5 are played, one event in each on average, and the loop stops once the finger
    // is up.
    EXPECT_EQ(p.framesRun, 6);
}

}  // namespace
}  // namespace td
