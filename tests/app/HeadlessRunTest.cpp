// Runs the real tarvelo-dash program and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The status stays -1 when the command could not be started or the shell did not exit normally. No
// test expects -1, so either case fails the comparison with 0, 1 or 2.
struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;                 // standard error
};

// CTest runs the cases side by side, each in its own process: the process id
// keeps their files apart.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "td_headless_" + std::to_string(getpid()) + "_" + name;
}

// A file that cannot be opened reads as an empty string, so a dump that was never written shows up
// as a wrong line count.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream closes on return, so the text is on disk before Dash
// starts the program that reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// Splits without keeping the newlines: "a\nb\n" gives two lines, since the last newline adds no
// empty one, and empty text gives none. A blank line in the middle still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Arguments are the test's own fixed strings and temp paths; no quoting needed.
Outcome Dash(const std::string& args) {
    // popen hands back only standard output, so standard error takes the way through a file and
    // the two never mix.
    const std::string errPath = TempPath("stderr.txt");
    const std::string cmd = std::string(TD_DASH_BINARY) + " " + args + " 2>" + errPath;
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    // Reads to the end of the output before pclose waits for the exit: a program with more to
    // print than the pipe holds would otherwise block.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int st = pclose(p);
    // pclose returns a wait status, not the exit code itself; the code has to be taken out of it,
    // and only when there was a normal exit.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.lines = Lines(out);
    // Read after pclose, when the program has finished writing its messages.
    r.err = ReadFile(errPath);
    std::remove(errPath.c_str());
    return r;
}

// Parsing is told not to throw, so bad text comes back as a discarded value and the failure can
// show the line. The checks are EXPECT because ASSERT cannot return from a function that has a
// result.
nlohmann::json ParseLine(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    EXPECT_TRUE(j.is_object()) << line;
    return j;
}

TEST(HeadlessRunTest, TenFramesEndWithOneDumpOfTheSharedRecordAndTheClock) {
    const Outcome r = Dash("--headless --frames 10 --dump-state -");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    const nlohmann::json j = ParseLine(r.lines[0]);
    // Asserted because looking up a key in a const object requires the key to be there.
    ASSERT_TRUE(j.contains("speedGame")) << r.lines[0];
    EXPECT_NEAR(j["speedGame"].get<double>(), 0.78, 1e-6);
    EXPECT_EQ(j["statusGame"], 0);
    EXPECT_EQ(j["codeHeroUse"], "001");
    EXPECT_EQ(j["frame"], 10);
    // No --fps is given, so ten frames at the default 60 make 10/60, about 0.1667 seconds.
    EXPECT_NEAR(j["time"].get<double>(), 10.0 / 60.0, 1e-9);
}

TEST(HeadlessRunTest, ScriptDumpsComeInOrderThenTheFinalOne) {
    const std::string script = TempPath("dumps.txt");
    WriteFile(script, "dump\nwait 0.5\nswipe left\ndoubletap\nkey back\ndump\n");
    const Outcome r = Dash("--headless --seconds 1 --fps 30 --size 1080x1920 --script " + script + " --dump-state -");
    std::remove(script.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.err;
    // At 30 frames a second the first dump comes before any frame, "wait 0.5" brings the second to
    // frame 15, and the limit of one second ends the run at 30. The swipe, the double tap and the
    // key use up no frames, or the second number would be higher.
    const std::vector<long long> frames = {0, 15, 30};
    for (size_t i = 0; i < 3; ++i) {
        const nlohmann::json j = ParseLine(r.lines[i]);
        EXPECT_EQ(j["frame"], frames[i]) << r.lines[i];
        EXPECT_TRUE(j.contains("statusGame"));
    }
}

TEST(HeadlessRunTest, TheDeviceClockStartsAtTheClockOptionRunsOnAndMovesWithTheScript) {
    const std::string script = TempPath("clock.txt");
    // Past midnight and into the next month, then back over it.
    WriteFile(script, "dump\nwait 2.5\ndump\nclock +24\ndump\nclock -48.5\ndump\n");
    const Outcome r = Dash("--headless --clock 2027-01-31T23:59:58 --script " + script + " --dump-state -");
    std::remove(script.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    // 23:59:58 plus 2.5 s is half a second past midnight, printed in whole seconds. The clock
    // command counts in hours: +24 gives the next day, and -48.5 goes back two days and thirty
    // minutes to 23:30 on January 30. The last entry is the final dump, equal to the fourth
    // because no frame ran between them.
    const char* want[] = {"2027-01-31T23:59:58", "2027-02-01T00:00:00", "2027-02-02T00:00:00", "2027-01-30T23:30:00",
                          "2027-01-30T23:30:00"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ParseLine(r.lines[i])["deviceClock"], want[i]) << "dump " << i;
}

TEST(HeadlessRunTest, WithoutALimitTheRunEndsWithItsScript) {
    const std::string script = TempPath("short.txt");
    WriteFile(script, "wait 0.25\n");
    const Outcome r = Dash("--headless --script " + script + " --dump-state -");
    std::remove(script.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    // A quarter of a second at the default 60 frames a second is 15 frames; the one line is the
    // final dump.
    EXPECT_EQ(ParseLine(r.lines[0])["frame"], 15);
}

TEST(HeadlessRunTest, AMalformedScriptStopsBeforeTheFirstFrameWithItsLine) {
    const std::string script = TempPath("bad.txt");
    // The comment and the blank line count as lines, which makes the misspelt command the seventh.
    // It stands after a valid dump, so empty output proves that the whole script is read before
    // any of it runs.
    WriteFile(script, "# warm up\nwait 1\n\nswipe left\ndump\nwait 0.5\njmup\n");
    const Outcome r = Dash("--headless --frames 100 --script " + script + " --dump-state -");
    std::remove(script.c_str());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + ":7: unknown command 'jmup'"), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty());  // not even the final dump
}

TEST(HeadlessRunTest, CommandLineMistakesExitTwo) {
    struct Case {
        const char* args;
        // A piece of the expected message, not all of it, so the wording around it may change.
        const char* errHas;
    };
    for (const Case& c : {Case{"--headless --jump", "unknown option '--jump'"}, Case{"--headless --fps zero", "--fps"},
                          Case{"--headless --seconds 1 --frames 2", "not both"},
                          Case{"--headless --script /nonexistent/script.txt", "/nonexistent/script.txt"}}) {
        SCOPED_TRACE(c.args);
        const Outcome r = Dash(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_TRUE(r.lines.empty());
    }
}

// What the program may be handed instead of a script, and numbers out of
// range: each stops with status 2 and a message before the first frame.
TEST(HeadlessRunTest, ScriptsAreRegularFilesOfBoundedSize) {
    // Blank lines are valid in a script, so only its size can get this one refused.
    const std::string big = TempPath("big.txt");
    {
        // The inner block closes the stream, so all 5 MiB are written out before the program looks
        // at the file.
        std::ofstream f(big, std::ios::binary);
        const std::string lines(1024 * 1024, '\n');
        for (int i = 0; i < 5; ++i) f << lines;  // 5 MiB of blank lines
    }
    struct Case {
        // A string of its own, since some cases join in a temp path at run time and a bare pointer
        // would outlive the joined text.
        std::string args;
        const char* errHas;
    };
    // /dev/zero never ends, so reading it as a script would hang the test. At 60 frames a second
    // 1e18 seconds would be 6e19 frames, more than a 64-bit count holds.
    const Case cases[] = {
        {"--headless --script " + ::testing::TempDir(), "not a regular file"},
        {"--headless --script /dev/zero", "not a regular file"},
        {"--headless --script " + big, "larger than"},
        {"--headless --seconds 1e18", "--seconds needs a number of seconds (0 to"},
        {"--headless --frames 99999999999999999", "--frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // With a dump asked for, a run that got going would print at least the final one, which
        // gives the check for empty output its meaning.
        const Outcome r = Dash(c.args + " --dump-state -");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_TRUE(r.lines.empty());
    }
    // The loop uses only EXPECT, so a failed case does not return early and leave the big file
    // behind.
    std::remove(big.c_str());
}

TEST(HeadlessRunTest, HelpPrintsTheOptions) {
    const Outcome r = Dash("--help");
    EXPECT_EQ(r.status, 0);
    std::string all;
    for (const auto& l : r.lines) all += l + "\n";
    EXPECT_NE(all.find("--dump-state"), std::string::npos);
    EXPECT_NE(all.find("--headless"), std::string::npos);
}

TEST(HeadlessRunTest, DumpsToAFileAndRunsWithAPreferencesFile) {
    const std::string dump = TempPath("dump.jsonl"), prefs = TempPath("prefs.db");
    // Process ids get reused, so a file left by an earlier run could have this name; old lines or
    // old preferences would spoil the result.
    std::remove(dump.c_str());
    std::remove(prefs.c_str());
    const Outcome r = Dash("--headless --frames 3 --prefs " + prefs + " --dump-state " + dump);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.lines.empty());  // the dump went to the file, not standard output
    const auto lines = Lines(ReadFile(dump));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(ParseLine(lines[0])["frame"], 3);
    std::remove(dump.c_str());
    // SQLite may keep a write-ahead log and a shared-memory file beside the database; the empty
    // suffix is the database itself. Removing one that does not exist does no harm.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());
}

// Status 1 keeps a failed write apart from the 2 of a command-line or script mistake. The
// directory does not exist, so opening the file fails whatever rights the user has.
TEST(HeadlessRunTest, ADumpThatCannotBeWrittenExitsOne) {
    const Outcome r = Dash("--headless --frames 1 --dump-state /nonexistent/dir/dump.jsonl");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/dir/dump.jsonl"), std::string::npos) << r.err;
}

}  // namespace
