// The reminder schedule kept in the profile: what is due is shown once, a
// repeating reminder moves on, the schedule survives a restart, a damaged
// one is checked and never silently written over; and the device-id hash
// the events and push registrations carry.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/LocalNotifications.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/Sha256.h"

namespace td {
namespace {

// Shows into a list the test reads.
class ListDisplay final : public NotificationDisplay {
public:
    // The list is borrowed and must outlive the display. In the fixture it is declared before
    // service_, so it is destroyed after it.
    explicit ListDisplay(std::vector<std::string>* shown) : shown_(shown) {}
    bool Show(const ShownNotification& n) override {
        // Title, text and urgency are joined with bars, so one string comparison checks all three.
        shown_->push_back(n.title + "|" + n.text + "|" + std::to_string(n.urgency));
        return true;
    }
    const char* Name() const override { return "list"; }

private:
    std::vector<std::string>* shown_;
};

// Services owns the store and the device, and the fixture keeps plain pointers to them so that
// tests can look at commits and move the clock. The clock starts at 10:00 on 5 January 2027, from
// which the expected times below are counted.
class NotificationSchedule : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        auto store = std::make_unique<MemoryPreferenceStore>();
        // The pointer is taken before the move, as the unique_ptr is empty afterwards. The device
        // below is handled the same way.
        store_ = store.get();
        Services::ProvidePreferences(std::move(store));
        auto device = std::make_unique<FakeDevice>("id-1", "English", LocalDateTime{2027, 1, 5, 10, 0, 0});
        device_ = device.get();
        Services::ProvideDevice(std::move(device));
        // The service comes last, when the preferences and the clock are already in place.
        Restart();
    }
    void TearDown() override { Services::Reset(); }
    // A new start of the game: a new service on the same profile.
    void Restart() { service_ = std::make_unique<ScheduledNotifications>(std::make_unique<ListDisplay>(&shown_)); }
    // The delay serves as the first wait and as the interval between repeats. A one-off request
    // carries the interval too, with repeat set to false.
    static ReminderRequest ComeBack(long long delay, bool repeat) {
        ReminderRequest r;
        r.id = 1;
        r.delaySeconds = delay;
        r.title = "Come back";
        r.message = "Hurry back";
        r.icon = "app_icon";
        r.repeat = repeat;
        r.intervalSeconds = delay;
        return r;
    }

    MemoryPreferenceStore* store_ = nullptr;
    FakeDevice* device_ = nullptr;
    std::vector<std::string> shown_;
    std::unique_ptr<ScheduledNotifications> service_;
};

// The reminder is due at 3600 seconds. At 3599 nothing may show; after the restart two more
// seconds bring the clock to 3601, one past the due time. The later ticks, one of them on yet
// another service, must not show it again.
TEST_F(NotificationSchedule, AOneOffReminderIsShownOnceWhenItsTimeComesEvenAfterARestart) {
    service_->ScheduleNotification(ComeBack(3600, false));
    EXPECT_FALSE(store_->HasUncommitted()) << "written through at once";
    device_->Advance(3599);
    service_->Tick();
    EXPECT_TRUE(shown_.empty());
    // The game closes and starts again after the reminder's time.
    store_->DiscardUncommitted();
    Restart();
    device_->Advance(2);
    service_->Tick();
    EXPECT_EQ(shown_, std::vector<std::string>{"Come back|Hurry back|1"});
    service_->Tick();
    Restart();
    service_->Tick();
    EXPECT_EQ(shown_.size(), 1u) << "shown once, and gone from the profile";
    EXPECT_TRUE(service_->entries().empty());
}

// With a four-day interval from 5 January, the reminder falls due on the 9th and 13th, and the
// clock then stands at the 16th. One Tick shows a single reminder and moves the entry on to the
// 17th, keeping the original 10:00 rhythm instead of counting four days from the moment of
// showing.
TEST_F(NotificationSchedule, ARepeatingReminderIsShownOnceForMissedTimesAndMovesToTheNextOneAhead) {
    service_->ScheduleNotification(ComeBack(4 * 86400, true));
    // Closed for eleven days: three times missed, one reminder shown.
    device_->Advance(11 * 86400);
    service_->Tick();
    ASSERT_EQ(shown_.size(), 1u);
    ASSERT_EQ(service_->entries().size(), 1u);
    EXPECT_EQ(NotificationTimeText(service_->entries()[0].fireAt), "2027-01-17T10:00:00");
}

// The second request comes ten minutes after the first, so its time is 10:10 on the next day. A
// single entry with that time shows that the old one was replaced, not kept beside it. The restart
// after the cancel reads the schedule anew.
TEST_F(NotificationSchedule, ANewReminderOfAnIdReplacesTheOldOneAndCancelRemovesIt) {
    service_->ScheduleNotification(ComeBack(86400, true));
    device_->Advance(600);
    service_->ScheduleNotification(ComeBack(86400, true));
    ASSERT_EQ(service_->entries().size(), 1u);
    EXPECT_EQ(NotificationTimeText(service_->entries()[0].fireAt), "2027-01-06T10:10:00");
    service_->CancelNotification(1);
    Restart();
    EXPECT_TRUE(service_->entries().empty());
}

// The due time is a fixed 11:00 on 5 January. Going back a day and then forward by a day and 3599
// seconds gives 10:59:59, still too early. One more second reaches 11:00:00, and a reminder is due
// at exactly its time.
TEST_F(NotificationSchedule, AClockSetBackOnlyDelaysAReminder) {
    service_->ScheduleNotification(ComeBack(3600, false));
    device_->Advance(-86400);
    service_->Tick();
    device_->Advance(86400 + 3599);
    service_->Tick();
    EXPECT_TRUE(shown_.empty());
    device_->Advance(1);
    service_->Tick();
    EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(NotificationSchedule, AChannelNotificationNeedsItsChannelAndTakesItsImportance) {
    ChannelNotification n{"channel_id", "Reward is waiting!", "Tap", device_->Now().AddSeconds(60),
                          "icon_gift",  "icon_large"};
    // A notification for an unknown channel is dropped, not held until the channel appears, so the
    // same one has to be sent again after registering.
    service_->SendNotification(n);
    EXPECT_TRUE(service_->entries().empty()) << "no such channel yet";
    service_->RegisterChannel({"channel_id", "Default Channel", "Generic notifications", ChannelImportance::Low});
    service_->SendNotification(n);
    // Restarting before the time comes means that the low urgency must be kept with the schedule,
    // not just in the service that took the request.
    Restart();
    device_->Advance(60);
    service_->Tick();
    EXPECT_EQ(shown_, std::vector<std::string>{"Reward is waiting!|Tap|0"}) << "a low channel: low urgency";
}

// Text that cannot be read as a whole gives an empty schedule and is copied to the unread key. In
// a readable one, bad entries are dropped singly: 30 February is no date and a repeat of one
// second is refused, so just the first entry stays and nothing is set aside.
TEST_F(NotificationSchedule, AScheduleThatCannotBeReadIsKeptAsideAndADamagedEntryIsDropped) {
    struct Case {
        const char* why;
        std::string text;
        size_t kept;
        bool setAside;
    } cases[] = {
        {"not JSON", "{\"version\":1,", 0, true},
        {"a newer version", R"({"version":2,"entries":[]})", 0, true},
        {"one good, one with a time that is no date, one repeating every second",
         R"({"version":1,"channels":[],"entries":[)"
         R"({"kind":"reminder","id":1,"fireAt":"2027-01-09T10:00:00","repeat":0,"title":"a","text":"b","icon":"i","color":[255,68,68,255]},)"
         R"({"kind":"reminder","id":2,"fireAt":"2027-02-30T10:00:00","repeat":0,"title":"a","text":"b","icon":"i","color":[255,68,68,255]},)"
         R"({"kind":"reminder","id":3,"fireAt":"2027-01-09T10:00:00","repeat":1,"title":"a","text":"b","icon":"i","color":[255,68,68,255]}]})",
         1, false},
    };
    for (const Case& c : cases) {
        // Clears the unread key along with the schedule, so a copy set aside by one case cannot
        // count for the next.
        store_->DeleteAll();
        store_->SetString(kNotificationScheduleKey, c.text);
        store_->Save();
        Restart();
        EXPECT_EQ(service_->entries().size(), c.kept) << c.why;
        // No case has an empty text, so the empty default can equal it in none of them, and the
        // comparison is true just when the whole text was set aside.
        EXPECT_EQ(store_->GetString(kNotificationUnreadKey, "") == c.text, c.setAside) << c.why;
    }
}

// The empty input is hashed as padding alone. A million bytes are exactly 15625 blocks of 64, so
// there the padding needs a block of its own after the data.
TEST(Sha256, MatchesTheStandardVectors) {
    struct Case {
        std::string in;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first padded block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.in), c.hex) << c.in.size() << " bytes";
}

}  // namespace
}  // namespace td
