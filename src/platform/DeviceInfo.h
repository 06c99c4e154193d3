// Device queries: a unique identifier, the system language, the local clock.
//
// SystemDevice answers from the machine; FakeDevice answers whatever a test
// sets, and its clock only moves when told to.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace td {

// A local (wall-clock) date and time, no time zone.
struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const LocalDateTime&) const = default;

    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;
    // Seconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar
    // (milliseconds dropped); differences of two give elapsed local seconds.
    long long TotalSeconds() const;
    static LocalDateTime FromTotalSeconds(long long seconds);
    LocalDateTime AddSeconds(long long seconds) const;
    // False for out-of-range parts (month 13, 30 February, hour 24 ...).
    bool IsValid() const;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Devices report their language by English name ("English", "Russian",
// "Chinese", ...). From a POSIX locale text such as "pt_BR.UTF-8" or "zh_CN";
// "Unknown" for "C", "POSIX", empty and unlisted languages.
std::string LanguageFromLocale(std::string_view locale);
// The desktop's language: LC_ALL, then LC_MESSAGES, then LANG (the first one set).
std::string LanguageFromEnvironment();

// True for a text that can be a device id: 8 to 128 Latin letters, digits
// and '-'.
bool IsDeviceIdText(std::string_view text);

// Where the device id of this start came from.
enum class DeviceIdOrigin {
    Fixed,  // set by hand (tests, the headless test device)
    Kept,   // read back from where the device keeps it
    New,    // made on this start: there was none, or what was kept was damaged
};

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    // Stable for this device: the same text on every start.
    virtual std::string DeviceId() = 0;
    virtual DeviceIdOrigin IdOrigin() { return DeviceIdOrigin::Fixed; }
    // Takes `id` back as this device's id, when the one of this start is New
    // (its file was lost or damaged) and someone remembered the old one.
    // False when it cannot be taken.
    virtual bool RestoreDeviceId(const std::string& id) {
        (void)id;
        return false;
    }
    virtual std::string SystemLanguage() = 0;
    virtual LocalDateTime Now() = 0;
};

// Everything set by hand. The default one has a fixed id, English and
// 2000-01-01 00:00:00, so headless runs repeat exactly.
class FakeDevice final : public DeviceInfo {
public:
    FakeDevice() = default;
    FakeDevice(std::string id, std::string language, LocalDateTime now)
        : id_(std::move(id)), language_(std::move(language)), now_(now) {}

    std::string DeviceId() override { return id_; }
    std::string SystemLanguage() override { return language_; }
    LocalDateTime Now() override { return now_; }

    void SetDeviceId(std::string id) { id_ = std::move(id); }
    void SetSystemLanguage(std::string language) { language_ = std::move(language); }
    void SetNow(LocalDateTime now) { now_ = now; }
    void Advance(long long seconds) { now_ = now_.AddSeconds(seconds); }

private:
    std::string id_ = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    std::string language_ = "English";
    LocalDateTime now_;
};

// The real machine. The identifier is made once from random bytes (32 hex
// digits) and kept in the file `idPath`; a missing or mangled file gets a new
// one (IdOrigin New), which RestoreDeviceId can replace with the old one.
// When the file cannot be written the id still holds for this run.
class SystemDevice final : public DeviceInfo {
public:
    explicit SystemDevice(std::string idPath);
    std::string DeviceId() override;
    DeviceIdOrigin IdOrigin() override;
    bool RestoreDeviceId(const std::string& id) override;
    std::string SystemLanguage() override { return LanguageFromEnvironment(); }
    LocalDateTime Now() override;

    const std::string& IdPath() const { return idPath_; }

private:
    std::string idPath_;
    std::string id_;
    DeviceIdOrigin origin_ = DeviceIdOrigin::Kept;
};

}  // namespace td
