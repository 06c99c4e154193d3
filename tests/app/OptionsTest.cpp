/*
 * Turns argument lists into Options by calling ParseOptions directly, without starting the
 * program. Accepted lines sit in one table, each with a function that inspects the parsed result;
 * refused lines sit in another, each with a piece of the error it must give. Both loops name the
 * entry at hand in any failure. Entries share no state, so new ones can go anywhere in either
 * table. A last test looks for option names in the usage text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace td {
namespace {

// Each case brings its own check because each looks at different fields; what a case leaves out is
// not tested by it.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(OptionsTest, GoodCommandLines) {
    // For the cases in seconds, the frame limit is seconds times the frame rate: 1.5 at the
    // default 60 gives 90, and 0.25 at 10 gives 2.5, which becomes 3.
    const std::vector<GoodCase> cases = {
        {"defaults",
         {},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.help);
             EXPECT_EQ(o.fps, 60);
             EXPECT_EQ(o.seed, 1u);
             EXPECT_EQ(o.width, 480);
             EXPECT_EQ(o.height, 800);
             // Having no limit differs from a limit of 0, which the "zero frames" case expects as
             // a real value.
             EXPECT_FALSE(o.FrameLimit().has_value());
             EXPECT_TRUE(o.prefsPath.empty());
             EXPECT_TRUE(o.scriptPath.empty());
             EXPECT_TRUE(o.dumpPath.empty());
         }},
        {"everything",
         {"--headless", "--fps", "30", "--frames", "12", "--seed", "18446744073709551615", "--size", "1080x1920",
          "--prefs", "p.db", "--script", "s.txt", "--dump-state", "-"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.fps, 30);
             EXPECT_EQ(o.FrameLimit(), 12);
             // The largest unsigned 64-bit number, so the seed must not pass through a signed type
             // or a double. One more is refused in the table of bad lines.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
             EXPECT_EQ(o.width, 1080);
             EXPECT_EQ(o.height, 1920);
             EXPECT_EQ(o.prefsPath, "p.db");
             EXPECT_EQ(o.scriptPath, "s.txt");
             // A lone dash is taken as the value of --dump-state although it begins like an
             // option.
             EXPECT_EQ(o.dumpPath, "-");
         }},
        {"equals form",
         {"--fps=25", "--size=800x480", "--dump-state=out.jsonl"},
         [](const Options& o) {
             EXPECT_EQ(o.fps, 25);
             EXPECT_EQ(o.width, 800);
             EXPECT_EQ(o.height, 480);
             EXPECT_EQ(o.dumpPath, "out.jsonl");
         }},
        // Seconds turn into whole frames, rounding a part frame up but not
        // letting the last bit of a double add a frame.
        {"seconds to frames", {"--seconds", "1.5"}, [](const Options& o) { EXPECT_EQ(o.FrameLimit(), 90); }},
        {"a tenth of a second", {"--seconds", "0.1"}, [](const Options& o) { EXPECT_EQ(o.FrameLimit(), 6); }},
        {"part frame rounds up",
         {"--fps", "10", "--seconds", "0.25"},
         [](const Options& o) { EXPECT_EQ(o.FrameLimit(), 3); }},
        {"zero frames", {"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.FrameLimit(), 0); }},
        {"last one wins", {"--seed", "4", "--seed", "9"}, [](const Options& o) { EXPECT_EQ(o.seed, 9u); }},
        {"help", {"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {"short help", {"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {"clock",
         {"--clock", "2027-01-05T10:00"},
         [](const Options& o) {
             // The seconds were left out on the command line and count as 0.
             EXPECT_EQ(o.clock, (LocalDateTime{2027, 1, 5, 10, 0, 0, 0}));
         }},
        {"clock with seconds, on a leap day",
         {"--clock=2028-02-29T23:59:58"},
         [](const Options& o) {
             // 2028 is a leap year, so February 29 is accepted, while February 30 is refused in
             // the other table.
             EXPECT_EQ(o.clock, (LocalDateTime{2028, 2, 29, 23, 59, 58, 0}));
         }},
        {"no clock", {}, [](const Options& o) { EXPECT_FALSE(o.clock); }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedOptions p = ParseOptions(c.args);
        // ASSERT, because the options of a failed parse are not worth checking; it ends the whole
        // test, so later cases do not run.
        ASSERT_TRUE(p.ok) << p.error;
        c.check(p.options);
    }
}

// Where the fragment is only an option's name, the case proves that the message names the option,
// not why the value was refused.
struct BadCase {
    std::vector<std::string> args;
    const char* errorHas;
};

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    // Several values are here because a common number parser would let them through: "+60",
    // "10abc" read as 10, and "nan", which slips past a plain test for less than zero. "0x800" is
    // a width of 0, not a hexadecimal number. 31536000 seconds are 365 days. The value with
    // control bytes must come back with them spelled out, ESC as the four characters \x1b, so that
    // printing the message does not send them to the terminal.
    const std::vector<BadCase> cases = {
        {{"--jump"}, "unknown option '--jump'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--fps"}, "--fps needs a value"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "60.5"}, "got '60.5'"},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "+60"}, "--fps"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "10abc"}, "got '10abc'"},
        {{"--seconds", "-0.5"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e999"}, "--seconds"},
        {{"--seconds", "1e18"}, "--seconds needs a number of seconds (0 to 31536000), got '1e18'"},
        {{"--autoplay-tires", "1e18"}, "--autoplay-tires"},
        {{"--frames", "9223372036854775807"}, "--frames"},
        {{"--fps", "\x1b]0;owned\x07"}, "got '\\x1b]0;owned\\x07'"},
        {{"--seconds", "1", "--frames", "60"}, "not both"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--size", "480"}, "--size"},
        {{"--size", "480x"}, "--size"},
        {{"--size", "0x800"}, "--size"},
        {{"--size", "480x800x2"}, "--size"},
        {{"--size", "-480x800"}, "--size"},
        {{"--script", ""}, "--script needs a path"},
        {{"--dump-state"}, "--dump-state needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--clock", "2027-01-05"}, "--clock needs a local date and time"},
        {{"--clock", "2027-02-30T10:00"}, "got '2027-02-30T10:00'"},
        {{"--clock", "2027-01-05T24:00"}, "--clock"},
        {{"--clock", "2027-01-05 10:00"}, "--clock"},
        {{"--clock", "2027-1-5T10:00:00"}, "--clock"},
        {{"--clock", "2027-01-05T10:+1"}, "--clock"},
        // The first problem is the one reported.
        {{"--fps", "abc", "--bogus"}, "--fps"},
    };
    for (const BadCase& c : cases) {
        std::string line;
        // Joined with spaces only to label a failure; the parser gets the separate arguments, so
        // an empty one stays an argument.
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ParsedOptions p = ParseOptions(c.args);
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.errorHas), std::string::npos) << p.error;
    }
}

TEST(OptionsTest, UsageNamesEveryOption) {
    const std::string usage = OptionsUsage();
    // The names are written out by hand, so a new option is checked here only once it is added.
    // The name printed on failure tells which one the text lacks.
    for (const char* name : {"--headless", "--fps", "--seconds", "--frames", "--seed", "--size", "--prefs", "--script",
                             "--dump-state", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace td
