/*
 * Supplies calendar arithmetic, the system language and a device id that survives restarts. Dates
 * are turned into a count of days and back, and LocalDateTime builds its weekday, total seconds
 * and additions on that pair of conversions. SystemDevice reads its id file on the first request,
 * makes and writes a new id if the file holds no usable one, and then answers from id_. IdOrigin
 * and RestoreDeviceId both go through that first load, so they may be called in any order.
 */
#include "platform/DeviceInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace td {

namespace {

constexpr const char* kCat = "device";

// Days from 1970-01-01 on the proleptic Gregorian calendar (H. Hinnant's
// days_from_civil), valid far beyond any year the game meets.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down; yoe then
    // stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, which is era 4 and doe 135080, then yoe 369,
// doy 306 and mp 10, giving 1970-01-01.
void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: doe 146096 would otherwise give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int((long long)yoe + era * 400 + (month <= 2));
}

// Division rounded down, so moments before the epoch land in the right day: -1 / 86400 gives -1,
// not 0. b must not be zero.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Day number of 0001-01-01, which is -719162. It shifts the 1970-based count to the one
// TotalSeconds uses.
const long long kEpochDays = DaysFromCivil(1, 1, 1);

struct LanguageName {
    const char* code;
    const char* name;
};
// ISO 639-1 codes of the languages a device may report.
constexpr LanguageName kLanguages[] = {
    {"en", "English"},    {"ru", "Russian"},   {"fr", "French"},     {"de", "German"},     {"es", "Spanish"},
    {"pt", "Portuguese"}, {"ar", "Arabic"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"zh", "Chinese"},
    {"vi", "Vietnamese"}, {"it", "Italian"},   {"nl", "Dutch"},      {"pl", "Polish"},     {"tr", "Turkish"},
    {"id", "Indonesian"}, {"th", "Thai"},      {"uk", "Ukrainian"},  {"sv", "Swedish"},    {"cs", "Czech"},
    {"el", "Greek"},      {"he", "Hebrew"},    {"hu", "Hungarian"},  {"fi", "Finnish"},    {"da", "Danish"},
    {"nb", "Norwegian"},  {"no", "Norwegian"}, {"ro", "Romanian"},   {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"et", "Estonian"},
    {"is", "Icelandic"},  {"eu", "Basque"},    {"af", "Afrikaans"},  {"be", "Belarusian"}, {"hi", "Hindi"},
};

// Four random 32-bit values give eight hex digits each, lowest four bits first: 32 characters,
// which IsDeviceIdText accepts.
std::string NewId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = rd();
        for (int b = 0; b < 8; ++b) id += hex[(v >> (b * 4)) & 0xf];
    }
    return id;
}

// Writes through a temporary file and a rename, so a crash leaves either the
// old file or the whole new one.
bool WriteFileDurably(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // An error here is left for the open below to report, since it fails when the folder is
    // absent.
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last. The new file is already in place, so a
    // failure here does not change the result.
    int dfd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

bool IsDeviceIdText(std::string_view s) {
    if (s.size() < 8 || s.size() > 128) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '-') return false;
    return true;
}

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Gives 0 for a month outside 1 to 12, which also guards the table index.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool LocalDateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

int LocalDateTime::DayOfWeek() const {
    long long days = DaysFromCivil(year, unsigned(month), unsigned(day));
    // Rounding down keeps the result within 0 to 6 before 1970 too: day -5 gives -1 - (-1 * 7) =
    // 6, a Saturday.
    return int(days + 4 - FloorDiv(days + 4, 7) * 7);  // 1970-01-01 was a Thursday
}

long long LocalDateTime::TotalSeconds() const {
    long long days = DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpochDays;
    return days * 86400 + hour * 3600LL + minute * 60LL + second;
}

// -1 splits into day -1 and 86399 seconds, so it reads as 23:59:59 on the day before 0001-01-01.
// Milliseconds stay 0.
LocalDateTime LocalDateTime::FromTotalSeconds(long long seconds) {
    LocalDateTime t;
    long long days = FloorDiv(seconds, 86400);
    long long rest = seconds - days * 86400;
    CivilFromDays(days + kEpochDays, t.year, t.month, t.day);
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    return t;
}

LocalDateTime LocalDateTime::AddSeconds(long long seconds) const {
    LocalDateTime t = FromTotalSeconds(TotalSeconds() + seconds);
    // The trip through whole seconds drops the milliseconds, so they are put back here.
    t.millisecond = millisecond;
    return t;
}

// Keeps the lowercased text before the first separator: "pt_BR.UTF-8" becomes "pt" and gives
// "Portuguese". "C" becomes "c", which is not in the table.
std::string LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const LanguageName& l : kLanguages)
        if (code == l.code) return l.name;
    return "Unknown";
}

std::string LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides even when its language is not listed: LC_ALL=C
        // gives "Unknown" whatever LANG holds.
        if (v && *v) return LanguageFromLocale(v);
    }
    return "Unknown";
}

SystemDevice::SystemDevice(std::string idPath) : idPath_(std::move(idPath)) {}

std::string SystemDevice::DeviceId() {
    if (!id_.empty()) return id_;
    std::ifstream in(idPath_, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        // The file is written with a newline at its end, which has to go before the check, as '\n'
        // is not allowed in an id.
        std::string text = ss.str();
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (IsDeviceIdText(text)) {
            origin_ = DeviceIdOrigin::Kept;
            return id_ = text;
        }
        TD_LOG_WARN(kCat, "%s does not hold a device id; making a new one", idPath_.c_str());
    }
    origin_ = DeviceIdOrigin::New;
    id_ = NewId();
    if (!WriteFileDurably(idPath_, id_ + "\n"))
        TD_LOG_WARN(kCat, "cannot write %s; the device id holds for this run only", idPath_.c_str());
    return id_;
}

DeviceIdOrigin SystemDevice::IdOrigin() {
    // origin_ means nothing until the id has been loaded or made.
    DeviceId();
    return origin_;
}

bool SystemDevice::RestoreDeviceId(const std::string& id) {
    // Only an id made in this run may be replaced. Success turns the origin to Kept, so a second
    // call returns false.
    if (IdOrigin() != DeviceIdOrigin::New || !IsDeviceIdText(id)) return false;
    id_ = id;
    origin_ = DeviceIdOrigin::Kept;
    // A failed write still counts as restored: this run uses the old id, and the next start reads
    // whatever the file holds.
    if (!WriteFileDurably(idPath_, id_ + "\n"))
        TD_LOG_WARN(kCat, "cannot write %s; the restored device id holds for this run only", idPath_.c_str());
    else
        TD_LOG_INFO(kCat, "%s written back with the device id the profile remembers", idPath_.c_str());
    return true;
}

LocalDateTime SystemDevice::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    t.millisecond = int(ts.tv_nsec / 1000000);
    return t;
}

}  // namespace td
