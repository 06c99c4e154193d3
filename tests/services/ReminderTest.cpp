// The come-back reminder: the weekday and clock time it falls on from the
// weekly table, a later start moving it, a table that allows no day; and
// the wheel's "reward is waiting" once per wheel.
#include <gtest/gtest.h>

#include <memory>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "services/CallNotifications.h"
#include "ui/AllLanguages.h"
#include "ui/DailyRewards.h"
#include "ui/FortuneWheelManager.h"

namespace td {
namespace {

class ReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        Modules::ResetToDefaults();
        AllLanguages::EnsureLoaded();
        auto device = std::make_unique<FakeDevice>("id-1", "English", LocalDateTime{});
        device_ = device.get();
        Services::ProvideDevice(std::move(device));
    }
    void TearDown() override { Services::Reset(); }

    // Monday to Sunday, every day allowed, at `time` unless given.
    static std::vector<DayOfWeek> Week(const std::string& time, std::vector<bool> allowed = {}) {
        static const char* kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        std::vector<DayOfWeek> week;
        for (int i = 0; i < 7; ++i)
            week.push_back(
                {kNames[i], allowed.empty() ? true : static_cast<bool>(allowed[static_cast<size_t>(i)]), time});
        return week;
    }
    // One start of the game at `now` with the table: the reminders the
    // profile then holds.
    std::vector<ScheduledNotifications::Entry> StartAt(const LocalDateTime& now, std::vector<DayOfWeek> table,
                                                       CallNotifications** out = nullptr) {
        device_->SetNow(now);
        GameObject* o = engine_.world().CreateObject("Reminders");
        auto* c = o->AddComponent<CallNotifications>();
        c->dayOfWeek = std::move(table);
        engine_.world().FlushStarts();
        if (out) *out = c;
        auto& service = dynamic_cast<ScheduledNotifications&>(Services::Notifications());
        return service.entries();
    }
    static std::string At(const ScheduledNotifications::Entry& e) { return NotificationTimeText(e.fireAt); }

    Engine engine_;
    FakeDevice* device_ = nullptr;
};

TEST_F(ReminderTest, TheReminderFallsOnTheTablesDayAndTimeAtLeastFourDaysOn) {
    // A table whose every day has its own time, so the time shows which
    // weekday's entry was used.
    std::vector<DayOfWeek> table = Week("");
    const char* times[] = {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00"};
    for (int i = 0; i < 7; ++i) table[static_cast<size_t>(i)].time = times[i];
    struct Case {
        LocalDateTime start;
        std::vector<bool> allowed;
        const char* expected;
    } cases[] = {
        // Tuesday 10:00 + 4 days: Saturday, at Saturday's time.
        {{2027, 1, 5, 10, 0, 0}, {}, "2027-01-09T13:00:00"},
        // Thursday: the minimum lands on Monday of the next week.
        {{2027, 1, 7, 22, 30, 0}, {}, "2027-01-11T08:00:00"},
        // Saturday and Sunday not allowed: Tuesday's start moves to Monday.
        {{2027, 1, 5, 10, 0, 0}, {true, true, true, true, true, false, false}, "2027-01-11T08:00:00"},
        // Only Wednesday allowed: from Sunday the first one is 10 days on.
        {{2027, 1, 3, 10, 0, 0}, {false, false, true, false, false, false, false}, "2027-01-13T10:00:00"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 7; ++i) table[static_cast<size_t>(i)].alowRemind = c.allowed.empty() || c.allowed[i];
        auto e = StartAt(c.start, table);
        ASSERT_EQ(e.size(), 1u) << c.expected;
        EXPECT_EQ(At(e[0]), c.expected);
        EXPECT_EQ(e[0].id, kComeBackReminderId);
        EXPECT_EQ(e[0].title, "Tarvelo Dash");
        EXPECT_EQ(e[0].text, "You can be the best! Hurry back and put your skills at test!");
        EXPECT_EQ(e[0].color.g, 68);
        EXPECT_EQ(e[0].icon, "app_icon");
    }
}

TEST_F(ReminderTest, AStartAtElevenWithANineOClockTableFallsAtNineFourCalendarDaysLater) {
    CallNotifications* c = nullptr;
    auto e = StartAt({2027, 1, 5, 23, 0, 0}, Week("09:00"), &c);
    EXPECT_EQ(c->SecondOnDate(5), -50400);
    EXPECT_EQ(c->timeDelay, 4 * 86400 - 50400);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(At(e[0]), "2027-01-09T09:00:00");
    EXPECT_EQ(e[0].repeatSeconds, c->timeDelay) << "repeating at the same interval";
}

TEST_F(ReminderTest, ALaterStartMovesTheReminderAndLeavesExactlyOne) {
    StartAt({2027, 1, 5, 10, 0, 0}, Week("19:00"));
    auto e = StartAt({2027, 1, 6, 8, 15, 0}, Week("19:00"));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(At(e[0]), "2027-01-10T19:00:00") << "counted from the second start";
}

TEST_F(ReminderTest, ATableThatAllowsNoDaySchedulesNothingAndCancelsTheOldOne) {
    CallNotifications* c = nullptr;
    StartAt({2027, 1, 5, 10, 0, 0}, Week("19:00"));
    auto e = StartAt({2027, 1, 5, 11, 0, 0}, Week("19:00", std::vector<bool>(7, false)), &c);
    EXPECT_TRUE(e.empty());
    // The scan ran to the end of the list: the count of remaining entries.
    EXPECT_EQ(c->CountToDate(2 + 4), 7 - 5);
}

TEST_F(ReminderTest, TheWheelRemindsOnceAMinuteAfterItsLastSpin) {
    device_->SetNow({2027, 1, 5, 10, 0, 0});
    GameObject* o = engine_.world().CreateObject("Wheel");
    auto* wheel = o->AddComponent<FortuneWheelManager>();
    wheel->Circle = engine_.world().CreateObject("Circle", &o->transform());
    Services::Preferences().SetInt(gift_keys::kNumberTurnSpin, 2);
    engine_.world().FlushStarts();
    auto& service = dynamic_cast<ScheduledNotifications&>(Services::Notifications());
    auto spin = [&] {
        wheel->TurnWheel();
        for (int i = 0; i < 400; ++i) engine_.Frame(0.02);
        wheel->PressClamLucky();
    };
    spin();
    EXPECT_TRUE(service.entries().empty()) << "a spin is left";
    spin();
    ASSERT_EQ(service.entries().size(), 1u);
    const ScheduledNotifications::Entry e = service.entries()[0];
    EXPECT_EQ(e.channel, "channel_id");
    EXPECT_EQ(e.title, "Reward is waiting!");
    EXPECT_EQ(e.text, "Gift from for you \u2013 Tap to collect now!");
    EXPECT_EQ(e.icon, "icon_gift");
    // A minute after the spin that used the last one up.
    EXPECT_EQ(At(e), "2027-01-05T10:01:00");
    // The countdown gives a spin back; it too is spun with none left after.
    device_->Advance(30);
    for (int i = 0; i < 10; ++i) engine_.Frame(0.02);
    device_->Advance(31);
    for (int i = 0; i < 10; ++i) engine_.Frame(0.02);
    ASSERT_EQ(wheel->NumberTurnSpin, 1) << "refilled";
    spin();
    ASSERT_EQ(service.entries().size(), 1u) << "once per wheel, however often it turns with no spin left";
    EXPECT_EQ(At(service.entries()[0]), "2027-01-05T10:01:00");
    service.Tick();
    EXPECT_TRUE(service.entries().empty());
    EXPECT_EQ(service.DumpJson()["shown"].size(), 1u);
}

}  // namespace
}  // namespace td
