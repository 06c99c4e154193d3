// The remote configuration, the analytics and the push registration
// against the real tarvelo-server on loopback, through the real libcurl
// client: the operator's interval reaching "TimeShowAds", events waiting
// out a server that is down and arriving once it answers, and devices
// named only by the hash of their id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientFixture.h"
#include "Sanitize.h"
#include "platform/Analytics.h"
#include "platform/Push.h"
#include "platform/RemoteConfig.h"
#include "platform/Sha256.h"
#include "services/RemoteServicesControl.h"

namespace td::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class PlatformServicesTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        dir_ = std::filesystem::path(::testing::TempDir()) / ("td_platform_services_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        events_.reset();
        ClientFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // A start of the game as far as the remote configuration goes: a new
    // control asks the server and copies the value; true once the fetch
    // has ended either way.
    bool StartRemote(const std::string& base) {
        Services::ProvideRemote(std::make_unique<ServerRemoteConfig>(base + protocol::kConfigPath));
        GameObject* o = engine_.world().CreateObject("Remote");
        auto* control = o->AddComponent<RemoteServicesControl>();
        engine_.world().FlushStarts();
        const bool ended = RunUntil([&] {
            RemoteFetchStatus s = Services::Remote().LastFetchStatus();
            return control->isInitialized && (s == RemoteFetchStatus::Success || s == RemoteFetchStatus::Failure);
        });
        engine_.world().Destroy(o);
        engine_.Frame(0.02);
        return ended;
    }
    // The analytics of one start of the game, on the file and at `base`.
    EventLog& StartEvents(const std::string& base, size_t cap = 256 * 1024) {
        events_.reset();
        EventLog::Settings s;
        s.path = File();
        s.url = base + protocol::kEventsPath;
        s.deviceKey = Sha256Hex(Services::Device().DeviceId());
        s.capBytes = cap;
        s.gather = 0;
        s.firstRetry = 0.1;
        s.longestRetry = 0.4;
        events_ = std::make_unique<EventLog>(s);
        return *events_;
    }
    // Polls the events and the client (real time, so the retries come)
    // until `done` or a generous deadline.
    bool PollEvents(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            if (done()) return true;
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            events_->Poll(now);
            Services::Http().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    std::string File() const { return (dir_ / "events.jsonl").string(); }
    long long Stored(const std::string& where = "") {
        return QueryInt(db_.Url(), "SELECT count(*) FROM td_events" + (where.empty() ? "" : " WHERE " + where));
    }
    // The server again on the port it had: it was down, it is back.
    void RestartServerOn(int port) {
        server::ServerOptions options = QuietTestOptions();
        options.port = port;
        server_ = std::make_unique<RunningServer>(*store_, options);
        ASSERT_EQ(server_->Port(), port);
    }

    std::filesystem::path dir_;
    std::unique_ptr<EventLog> events_;
};

TEST_F(PlatformServicesTest, TheOperatorsIntervalReachesTimeShowAdsAndOnlyANumberChangesIt) {
    StartServer();
    PreferenceStore& prefs = Services::Preferences();
    EXPECT_FALSE(prefs.HasKey(kTimeShowAdsKey));
    struct Step {
        const char* what;
        std::string sql;
        int expected;
    } steps[] = {
        {"the seeded value", "", 30},
        {"the operator sets 45", "UPDATE td_config SET value = '45' WHERE key = 'TimeShowGameOverAds'", 45},
        {"and 12", "UPDATE td_config SET value = '12' WHERE key = 'TimeShowGameOverAds'", 12},
        {"a value that is no number", "UPDATE td_config SET value = 'soon' WHERE key = 'TimeShowGameOverAds'", 12},
        {"an emptied table", "DELETE FROM td_config", 12},
        {"0 is a number", "INSERT INTO td_config (key, value) VALUES ('TimeShowGameOverAds', '0')", 0},
        {"the low 32 bits of a larger one",
         "UPDATE td_config SET value = '4294967341' WHERE key = 'TimeShowGameOverAds'", 45},
    };
    for (const Step& s : steps) {
        if (!s.sql.empty()) {
            ASSERT_TRUE(ExecSql(db_.Url(), s.sql)) << s.what;
        }
        ASSERT_TRUE(StartRemote(Base())) << s.what;
        EXPECT_EQ(Services::Remote().LastFetchStatus(), RemoteFetchStatus::Success) << s.what;
        EXPECT_EQ(prefs.GetInt(kTimeShowAdsKey, -1), s.expected) << s.what;
    }
    // A server that does not answer leaves the interval as it was.
    const std::string base = Base();
    server_.reset();
    ASSERT_TRUE(StartRemote(base));
    EXPECT_EQ(Services::Remote().LastFetchStatus(), RemoteFetchStatus::Failure);
    EXPECT_EQ(prefs.GetInt(kTimeShowAdsKey, -1), 45);
}

TEST_F(PlatformServicesTest, EventsWaitOutADownServerAndArriveOnceInBatchesWhenItAnswers) {
    StartServer();
    const int port = server_->Port();
    const std::string base = Base();
    server_.reset();  // down
    EventLog& log = StartEvents(base);
    for (int i = 0; i < 60; ++i)
        log.LogEvent("run_end", {{"score", static_cast<long long>(1000 + i)}, {"board", std::string("city")}});
    // Tried again and again while it is down; nothing is lost meanwhile.
    int failures = 0;
    bool was = false;
    PollEvents([&] {
        failures += was && !log.sending();
        was = log.sending();
        return failures >= 3;
    });
    EXPECT_GE(failures, 3);
    EXPECT_EQ(log.Pending(), 60);
    EXPECT_EQ(log.Sent(), 0);
    log.Flush();
    const std::string waiting = ReadFile(File());
    EXPECT_EQ(Lines(waiting), 60) << "every event waits in the file";
    // More than the server takes in one request (4096 bytes): they can only
    // arrive as several batches.
    EXPECT_GT(waiting.size(), 4096u);

    RestartServerOn(port);
    ASSERT_TRUE(PollEvents([&] { return log.Pending() == 0; }));
    EXPECT_EQ(log.Sent(), 60);
    EXPECT_EQ(Stored(), 60) << "each event once";
    EXPECT_EQ(Stored("name = 'run_end' AND params LIKE '%\"score\":1059%'"), 1);
    log.Flush();
    EXPECT_EQ(ReadFile(File()), "") << "what the server took leaves the file";
}

TEST_F(PlatformServicesTest, AFullFileGivesWayOldestFirstAndWhatIsLeftArrivesAtTheNextStart) {
    StartServer();
    const int port = server_->Port();
    const std::string base = Base();
    server_.reset();
    {
        EventLog& log = StartEvents(base, 4096);
        for (int i = 0; i < 200; ++i) log.LogEvent("coin", {{"n", static_cast<long long>(i)}});
        EXPECT_GT(log.Dropped(), 0);
        EXPECT_EQ(log.Pending() + log.Dropped(), 200);
        log.Flush();
        const std::string text = ReadFile(File());
        EXPECT_LE(text.size(), 4096u) << "capped";
        EXPECT_NE(text.find("\"n\":199}"), std::string::npos) << "the newest kept";
        EXPECT_EQ(text.find("\"n\":0}"), std::string::npos) << "the oldest gone";
    }
    const int left = events_->Pending();
    events_.reset();  // the game closes
    // A crash had torn the last line.
    std::ofstream(File(), std::ios::app) << "{\"id\":\"00ab\",\"na";
    RestartServerOn(port);
    EventLog& again = StartEvents(base, 4096);
    EXPECT_EQ(again.Pending(), left) << "the torn line is dropped, the rest kept";
    ASSERT_TRUE(PollEvents([&] { return again.Pending() == 0; }));
    EXPECT_EQ(Stored(), left);
    EXPECT_EQ(Stored("params = '{\"n\":199}'"), 1);
}

TEST_F(PlatformServicesTest, NothingSentNamesThePlayerBeyondTheHashOfTheDeviceId) {
    StartServer();
    Modules::namePlayOnline = "Ann Example";
    EventLog& log = StartEvents(Base());
    log.LogEvent("login");
    log.LogEvent("run_end", {{"score", 1234LL}});
    ASSERT_TRUE(PollEvents([&] { return log.Pending() == 0; }));
    ASSERT_EQ(Stored(), 2);
    // The same key the server keeps for this device's scores.
    const std::string key = server::DeviceKey("device-me");
    EXPECT_EQ(Sha256Hex("device-me"), key);
    EXPECT_EQ(Stored("device_key = '" + key + "'"), 2);
    EXPECT_EQ(Stored("params LIKE '%device-me%' OR params LIKE '%Ann%' OR device_key = 'device-me'"), 0);

    bool registered = false;
    std::string token;
    Services::ProvidePush(std::make_unique<ServerPush>(Base() + protocol::kPushPath, Sha256Hex("device-me")));
    Services::Push().Subscribe(
        [&](const std::string& t) {
            registered = true;
            token = t;
        },
        nullptr);
    ASSERT_TRUE(RunUntil([&] { return registered; }));
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(QueryInt(db_.Url(), "SELECT count(*) FROM td_push WHERE device_key = '" + key + "'"), 1);
}

}  // namespace
}  // namespace td::test
