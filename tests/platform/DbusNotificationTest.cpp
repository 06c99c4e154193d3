// Desktop notifications over D-Bus, against a private bus of the test's own
// (Debian's dbus-daemon) with a notification service that records what it
// is asked to show; and the answer when nobody shows notifications.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DbusNotificationDisplay.h"

namespace td {
namespace {

// A session bus of its own, stopped at the end. It knows no services to
// start on demand, so a desktop's notification daemon installed on the
// machine cannot answer in the test's place.
class PrivateBus {
public:
    // When popen fails or the daemon prints nothing, the constructor still finishes and leaves
    // address() empty. The tests read that as the sign to skip, so check the address before
    // connecting to it.
    PrivateBus() {
        // The process id in the name keeps test processes that run side by side from writing over
        // each other's config. The destructor removes the file under the same name.
        config_ = ::testing::TempDir() + "/td_bus_" + std::to_string(getpid()) + ".conf";
        if (FILE* f = std::fopen(config_.c_str(), "w")) {
            std::fputs(
                "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n",
                f);
            std::fclose(f);
        }
        // With --fork the launching process exits once the daemon is in the background, so pclose
        // below does not wait for the bus itself to end. The address is read as the first line and
        // the process id as the second.
        const std::string cmd =
            "dbus-daemon --config-file=" + config_ + " --fork --print-address=1 --print-pid=1 2>/dev/null";
        FILE* out = popen(cmd.c_str(), "r");
        if (!out) return;
        char line[512];
        if (fgets(line, sizeof line, out)) address_ = line;
        // atoi stops at the newline that fgets keeps, so only the address needs its line end
        // trimmed.
        if (fgets(line, sizeof line, out)) pid_ = std::atoi(line);
        pclose(out);
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }
    ~PrivateBus() {
        // The daemon has detached, so its process id is the only handle left on it. The check
        // matters because kill with 0 would signal this test's whole process group.
        if (pid_ > 0) kill(pid_, SIGTERM);
        std::remove(config_.c_str());
    }
    const std::string& address() const { return address_; }

private:
    std::string config_, address_;
    int pid_ = 0;
};

// What one Notify call carried. An urgency of -1 means that no byte-typed urgency hint came with
// it, which keeps a missing hint apart from urgency 0.
struct Shown {
    std::string app, icon, summary, body;
    int urgency = -1;
};

// org.freedesktop.Notifications on the bus, on a thread of its own.
class FakeNotificationService {
public:
    // Takes the service name before the thread starts, so once ready() is true a call to that name
    // is routed here and waits in the queue until Serve reads it. If a step fails, no thread is
    // started and ready() stays false.
    explicit FakeNotificationService(const std::string& address) {
        DBusError e;
        dbus_error_init(&e);
        // A private connection is not shared with other users of the same address in this process,
        // and its owner has to close it before the last unref.
        conn_ = dbus_connection_open_private(address.c_str(), &e);
        // Registering comes first because the bus accepts no name request from a connection that
        // has not said hello. Without queueing, a name already owned gives a plain failure instead
        // of a place in line.
        if (conn_ && dbus_bus_register(conn_, &e) &&
            dbus_bus_request_name(conn_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &e) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            ready_ = true;
        dbus_error_free(&e);
        if (ready_) thread_ = std::thread([this] { Serve(); });
    }
    // The thread is joined before the connection is closed, since Serve uses conn_ until it
    // returns. The join can take about 50 ms, the longest Serve waits before it looks at stop_
    // again.
    ~FakeNotificationService() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
        }
    }
    bool ready() const { return ready_; }
    // Returns a copy made under the lock, so the caller can read it while the service thread goes
    // on adding entries.
    std::vector<Shown> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    void Serve() {
        // Waits at most 50 ms for traffic and returns false once the connection is lost, which
        // also ends the loop. One read can bring several messages, so the inner loop empties the
        // queue before waiting again.
        while (!stop_ && dbus_connection_read_write(conn_, 50)) {
            while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
                if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) Take(m);
                dbus_message_unref(m);
            }
        }
    }
    // Reads the arguments by position, in the order app, replaced id, icon, summary, body,
    // actions, hints. Each one must be stepped over even when it is not used, or the later fields
    // would be read from the wrong place.
    void Take(DBusMessage* m) {
        Shown s;
        DBusMessageIter it;
        dbus_message_iter_init(m, &it);
        // Steps on even when the argument is not a string, leaving the field empty and the
        // following ones still in line.
        auto text = [&](std::string* out) {
            const char* v = nullptr;
            if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(&it, &v);
            if (v) *out = v;
            dbus_message_iter_next(&it);
        };
        text(&s.app);
        dbus_message_iter_next(&it);  // replaces_id
        text(&s.icon);
        text(&s.summary);
        text(&s.body);
        dbus_message_iter_next(&it);  // actions
        if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
            DBusMessageIter hints, entry, variant;
            dbus_message_iter_recurse(&it, &hints);
            // Each hint is a dictionary entry of a string key followed by a variant, so the value
            // is reached by recursing twice: into the entry, then into the variant.
            while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
                dbus_message_iter_recurse(&hints, &entry);
                const char* key = nullptr;
                dbus_message_iter_get_basic(&entry, &key);
                dbus_message_iter_next(&entry);
                dbus_message_iter_recurse(&entry, &variant);
                // The type is checked first because get_basic writes as many bytes as the value's
                // type has, and only one byte is ready to receive it.
                if (key && std::string(key) == "urgency" &&
                    dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BYTE) {
                    unsigned char u = 0;
                    dbus_message_iter_get_basic(&variant, &u);
                    s.urgency = u;
                }
                dbus_message_iter_next(&hints);
            }
        }
        {
            // Stored before the reply goes out, so a caller that has received its reply finds the
            // notification in shown().
            std::lock_guard lock(mutex_);
            shown_.push_back(s);
        }
        DBusMessage* reply = dbus_message_new_method_return(m);
        dbus_uint32_t id = 7;
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(conn_, reply, nullptr);
        dbus_connection_flush(conn_);
        dbus_message_unref(reply);
    }

    DBusConnection* conn_ = nullptr;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Shown> shown_;
};

// The objects are destroyed in reverse order: the display, then the service, then the bus, so the
// daemon outlives both of its clients.
TEST(DbusNotifications, TheDesktopsServiceIsAskedToShowTheReminder) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon on this machine";
    FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.ready());
    DbusNotificationDisplay display(bus.address());
    EXPECT_TRUE(display.Show({"Reward is waiting!", "Gift from for you \u2013 Tap to collect now!", "icon_gift", 1}));
    EXPECT_TRUE(display.Show({"Tarvelo Dash", "Hurry back", "app_icon", 0}));
    const std::vector<Shown> shown = service.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].app, "Tarvelo Dash");
    EXPECT_EQ(shown[0].summary, "Reward is waiting!");
    EXPECT_EQ(shown[0].body, "Gift from for you \u2013 Tap to collect now!");
    EXPECT_EQ(shown[0].icon, "icon_gift");
    EXPECT_EQ(shown[0].urgency, 1);
    EXPECT_EQ(shown[1].urgency, 0);
}

// Two ways to fail: first a running bus on which no one owns the notification name, then an
// address with no bus behind it. Show has to return false in both.
TEST(DbusNotifications, WithNobodyToShowThemOrNoBusShowSaysNo) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon on this machine";
    DbusNotificationDisplay noService(bus.address());
    EXPECT_FALSE(noService.Show({"a", "b", "c", 1}));
    DbusNotificationDisplay noBus("unix:path=/nonexistent/tarvelo-test-bus");
    EXPECT_FALSE(noBus.Show({"a", "b", "c", 1}));
    EXPECT_FALSE(noBus.Show({"a", "b", "c", 1})) << "and again, without hanging";
}

}  // namespace
}  // namespace td
