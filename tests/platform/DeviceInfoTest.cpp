// Dates and clocks, language names, and the device id's life on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/DeviceInfo.h"
#include "platform/TestSupport.h"

namespace td {
namespace {

using test::LogCatcher;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Fields that are left out become midnight, and milliseconds are always 0, so whole values can be
// compared with ==.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s, 0}; }

// Each row is checked both ways: adding the seconds must give the second date, and the difference
// of the totals must give the seconds back. For example, 15 June 10:30 less two days is 13 June
// 10:30, and eleven hours less is 12 June 23:30. The 1900 row steps from 1 March to 28 February
// because that year has no leap day, while 2000 has one.
TEST(LocalDateTime, AddingSecondsCrossesDaysMonthsYearsAndLeapDays) {
    struct Case {
        LocalDateTime from;
        long long seconds;
        LocalDateTime to;
    };
    const Case cases[] = {
        {At(2023, 12, 31, 23, 59, 59), 1, At(2024, 1, 1)},
        {At(2024, 2, 28, 12), 86400, At(2024, 2, 29, 12)},
        {At(2023, 2, 28, 12), 86400, At(2023, 3, 1, 12)},
        {At(2000, 3, 1), -1, At(2000, 2, 29, 23, 59, 59)},
        {At(1900, 3, 1), -86400, At(1900, 2, 28)},
        {At(2024, 1, 1), 366LL * 86400, At(2025, 1, 1)},
        {At(2024, 6, 15, 10, 30), -(2LL * 86400 + 3600 * 11), At(2024, 6, 12, 23, 30)},
        {At(1, 1, 1), 0, At(1, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddSeconds(c.seconds), c.to)
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " + " << c.seconds;
        EXPECT_EQ(c.to.TotalSeconds() - c.from.TotalSeconds(), c.seconds);
    }
}

TEST(LocalDateTime, AddingKeepsMilliseconds) {
    LocalDateTime t = At(2024, 5, 5);
    t.millisecond = 250;
    EXPECT_EQ(t.AddSeconds(61).millisecond, 250);
}

// Days count from Sunday as 0, so Thursday 1 January 1970 gives 4. The day before it must give 3,
// which guards the remainder against going negative for dates before 1970.
TEST(LocalDateTime, DayOfWeek) {
    struct Case {
        LocalDateTime date;
        int day;
    };
    const Case cases[] = {
        {At(1970, 1, 1), 4},   {At(2000, 1, 1), 6},   {At(2024, 2, 29), 4},
        {At(2023, 10, 15), 0}, {At(1969, 12, 31), 3}, {At(2100, 3, 1), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.date.DayOfWeek(), c.day) << c.date.year << "-" << c.date.month;
}

// The rows sit on the edges of the ranges: months and days start at 1, hour 24 and minute 60 are
// already too large, and 29 February depends on the leap year rule for centuries.
TEST(LocalDateTime, Validity) {
    struct Case {
        LocalDateTime date;
        bool valid;
    };
    const Case cases[] = {
        {At(2024, 2, 29), true}, {At(2023, 2, 29), false},       {At(1900, 2, 29), false},
        {At(2000, 2, 29), true}, {At(2024, 4, 31), false},       {At(2024, 13, 1), false},
        {At(2024, 0, 1), false}, {At(2024, 1, 1, 24), false},    {At(2024, 1, 1, 23, 59, 59), true},
        {At(2024, 1, 0), false}, {At(2024, 1, 1, 0, 60), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date.IsValid(), c.valid) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

// The language is the part before the first underscore, hyphen, dot or at sign, in either case of
// letters. It has to match as a whole: "eng" is unknown although it begins with "en".
TEST(Language, LocaleTextsMapToLanguageNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "English"}, {"ru_RU.UTF-8", "Russian"},  {"fr_FR", "French"},
        {"de_DE@euro", "German"},   {"es", "Spanish"},           {"pt_BR.UTF-8", "Portuguese"},
        {"ar_SA.UTF-8", "Arabic"},  {"ja_JP.eucJP", "Japanese"}, {"ko_KR.UTF-8", "Korean"},
        {"zh_CN.UTF-8", "Chinese"}, {"zh_TW", "Chinese"},        {"vi_VN", "Vietnamese"},
        {"EN_gb", "English"},       {"pt-BR", "Portuguese"},     {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},     {"POSIX", "Unknown"},        {"", "Unknown"},
        {"xx_YY", "Unknown"},       {"eng", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.name) << c.locale;
}

// Sets (or clears, with nullopt) the three locale variables for one check.
class LocaleEnv {
public:
    // The values are copied, because a later setenv or unsetenv may invalidate the pointer that
    // getenv returned. A variable that was not set stays nullopt, and the destructor then clears
    // it again.
    LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kVars[i]);
            if (v) saved_[i] = v;
        }
    }
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) Set(kVars[i], saved_[i]);
    }
    // An empty string sets the variable to empty text, while nullopt removes it. The test needs
    // both, since they are different states of the environment that must lead to the same answer.
    static void Set(const char* var, const std::optional<std::string>& v) {
        if (v)
            setenv(var, v->c_str(), 1);
        else
            unsetenv(var);
    }
    static constexpr const char* kVars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::optional<std::string> saved_[3];
};

// The guard object puts the real environment back at the end of the test, so the rows may
// overwrite all three variables freely.
TEST(Language, EnvironmentOrderIsLcAllThenLcMessagesThenLang) {
    LocaleEnv restore;
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        const char* name;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "fr_FR", "de_DE", "Russian"},
        {std::nullopt, "fr_FR", "de_DE", "French"},
        {"", "", "de_DE", "German"},  // empty counts as unset
        {std::nullopt, std::nullopt, "ja_JP", "Japanese"},
        {std::nullopt, std::nullopt, std::nullopt, "Unknown"},
    };
    for (const Case& c : cases) {
        LocaleEnv::Set("LC_ALL", c.lcAll);
        LocaleEnv::Set("LC_MESSAGES", c.lcMessages);
        LocaleEnv::Set("LANG", c.lang);
        EXPECT_EQ(LanguageFromEnvironment(), c.name);
        // Only the language is asked for here, so the id path can point to a place that does not
        // exist.
        EXPECT_EQ(SystemDevice("/nonexistent/id").SystemLanguage(), c.name);
    }
}

TEST(SystemDevice, IdIsMadeOnceAndKept) {
    TempDir dir;
    const std::string path = dir.File("device-id");
    // This device is a temporary and is gone after the line. The one made below can only know the
    // id from the file.
    std::string id = SystemDevice(path).DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), id + "\n");
    SystemDevice again(path);
    EXPECT_EQ(again.DeviceId(), id);
    EXPECT_EQ(again.DeviceId(), id);
    // No temporary file may be left next to the id once it has been written.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SystemDevice, TwoDevicesGetDifferentIds) {
    TempDir a, b;
    EXPECT_NE(SystemDevice(a.File("id")).DeviceId(), SystemDevice(b.File("id")).DeviceId());
}

// The rows cover empty, too short, blank-containing and non-ASCII content. The one with blanks is
// 20 characters long, longer than the 11-character id accepted in the test by hand, so its length
// is not what rules it out.
TEST(SystemDevice, AMangledIdFileIsReplaced) {
    const char* mangled[] = {"", "\n", "short", "has blanks in it 123", "\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7"};
    for (const char* bad : mangled) {
        SCOPED_TRACE(bad);
        TempDir dir;
        const std::string path = dir.File("id");
        WriteFileBytes(path, bad);
        LogCatcher log;
        std::string id = SystemDevice(path).DeviceId();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(log.Count("device"), 1);
        // A second device must read the same id, which shows that the replacement reached the file
        // and was not just kept in memory.
        EXPECT_EQ(SystemDevice(path).DeviceId(), id);
    }
}

// An id need not have the 32 hex digits of a generated one: 11 characters with capitals and
// hyphens are accepted. Only the line end, here CR and LF, is taken off.
TEST(SystemDevice, AnIdWrittenByHandIsKeptAsIs) {
    TempDir dir;
    const std::string path = dir.File("id");
    WriteFileBytes(path, "Abc-123-def\r\n");
    EXPECT_EQ(SystemDevice(path).DeviceId(), "Abc-123-def");
}

// The id cannot be stored, so the same object has to remember it: the second call must not make
// another one.
TEST(SystemDevice, AnUnwritableIdStillHoldsForTheRun) {
    TempDir dir;
    WriteFileBytes(dir.File("file"), "x");
    LogCatcher log;
    SystemDevice device(dir.File("file") + "/id");  // below a plain file: cannot exist
    std::string id = device.DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(device.DeviceId(), id);
    EXPECT_GE(log.Count("device"), 1);
}

// Now() is called between two readings of the system clock. If both fall in the same minute, so
// does Now(), and its fields can be compared with the first reading down to the minute. Seconds
// are left out because they may still differ.
TEST(SystemDevice, NowIsTheLocalWallClock) {
    SystemDevice device("/nonexistent/id");
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        LocalDateTime now = device.Now();
        std::time_t after = std::time(nullptr);
        if (before / 60 != after / 60) continue;  // a minute turned over in between: look again
        std::tm tm{};
        localtime_r(&before, &tm);
        ASSERT_TRUE(now.IsValid());
        // The C library counts years from 1900 and months from 0, hence the two corrections.
        EXPECT_EQ(now.year, tm.tm_year + 1900);
        EXPECT_EQ(now.month, tm.tm_mon + 1);
        EXPECT_EQ(now.day, tm.tm_mday);
        EXPECT_EQ(now.hour, tm.tm_hour);
        EXPECT_EQ(now.minute, tm.tm_min);
        EXPECT_EQ(now.DayOfWeek(), tm.tm_wday);
        return;
    }
    FAIL() << "the clock kept turning over";
}

// Two calls in a row give the same time, so the fake clock stands still by itself. 45 seconds
// after 23:59:30 is 00:00:15 on the next day, 29 February in a leap year.
TEST(FakeDevice, AnswersWhatItIsToldAndAdvancesOnlyWhenAsked) {
    FakeDevice device("abcde12345", "Vietnamese", At(2024, 2, 28, 23, 59, 30));
    EXPECT_EQ(device.DeviceId(), "abcde12345");
    EXPECT_EQ(device.SystemLanguage(), "Vietnamese");
    EXPECT_EQ(device.Now(), device.Now());
    device.Advance(45);
    EXPECT_EQ(device.Now(), At(2024, 2, 29, 0, 0, 15));
}

}  // namespace
}  // namespace td
