// The analytics service: the game logs events by name, with a few numbers
// or short words, and the service keeps and delivers them.
//
// EventLog, the real one, writes each event as one JSON line to a file of
// the player's own and sends the lines to the game server in batches
// (/api/events) whenever it answers: a batch leaves the file only once the
// server took it, so a server that is down loses nothing, it only waits.
// The file is capped; past the cap the oldest events give way. An event
// names the device by the hash of its id, and carries nothing else about
// the player.
//
// LogEvent never waits: the lines are kept in memory and written by a
// thread of its own (at once in the browser, whose file system is memory),
// and the batches go through the HttpClient, which answers in Poll.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace td {

// A parameter's value: a whole number, a number or a short word.
using EventValue = std::variant<long long, double, std::string>;
using EventParams = std::vector<std::pair<std::string, EventValue>>;

class Analytics {
public:
    virtual ~Analytics() = default;
    // Names and parameter keys are [a-z0-9_] words (up to 40 and 32 bytes);
    // texts up to 64 bytes. Anything else is dropped with a log line.
    virtual void LogEvent(const std::string& name, const EventParams& params = {}) = 0;
    // Sends what is due and takes the answers; `now`: seconds on any clock
    // that only goes forward.
    virtual void Poll(double now) { (void)now; }
    // Events kept and not yet delivered; delivered; given way (the cap, a
    // server that refused them).
    virtual int Pending() const = 0;
    virtual long long Sent() const { return 0; }
    virtual long long Dropped() const { return 0; }
};

// The stand-in: remembers the events' names, delivers nothing.
class MemoryAnalytics final : public Analytics {
public:
    void LogEvent(const std::string& name, const EventParams& params = {}) override;
    int Pending() const override { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

// The "time" of an event: the device's local time, "YYYY-MM-DDTHH:MM:SS".
// One line of the file, or "" when the name or a parameter is not allowed.
std::string EventLine(const std::string& id, const std::string& name, const std::string& time,
                      const EventParams& params);

class EventLog final : public Analytics {
public:
    struct Settings {
        std::string path;       // the JSON-lines file; "" keeps the events in memory
        std::string url;        // the server's /api/events; "" sends nothing
        std::string deviceKey;  // Sha256Hex of the device id
        size_t capBytes = 256 * 1024;
        // A batch's form body stays under the server's smallest default
        // limit on a request (4096 bytes).
        size_t batchBytes = 3500;
        double firstRetry = 5;  // seconds after a failed batch, doubling
        double longestRetry = 300;
        double gather = 30;  // seconds a new event waits to join others
        double timeoutSeconds = 10;
    };
    explicit EventLog(Settings settings);
    ~EventLog() override;

    void LogEvent(const std::string& name, const EventParams& params = {}) override;
    void Poll(double now) override;
    int Pending() const override { return static_cast<int>(lines_.size()); }

    long long Sent() const override { return sent_; }
    long long Dropped() const override { return dropped_; }
    bool sending() const { return inFlight_; }
    // Waits until everything logged so far is in the file.
    void Flush();

private:
    struct Line {
        std::string id;
        std::string text;
    };
    // A change to the file's lines: one appended (and the oldest that gave
    // way for it), or the ones a batch delivered.
    struct Op {
        Line line;
        size_t dropFront = 0;
        std::vector<std::string> remove;
    };
    void Load();
    size_t Keep(Line line);
    void Queue(Op op);
    void ApplyOps();
    void WriteMirror();
    void Write(const std::string& text);
    void Writer();
    std::string NewId();
    void SendBatch(double now);

    Settings settings_;
    std::deque<Line> lines_;
    size_t bytes_ = 0;
    long long sent_ = 0, dropped_ = 0;
    bool inFlight_ = false;
    bool warnedFull_ = false;
    int failures_ = 0;
    double nextAttempt_ = 0, lastNow_ = 0;
    bool sawNow_ = false;
    size_t batchLimit_ = 0;
    std::mt19937_64 ids_;
    // The writer thread's side: the changes still to apply, and its own
    // copy of the lines, which only it touches once it runs.
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<Op> ops_;
    std::deque<Line> mirror_;
    bool writing_ = false, stopping_ = false;
    std::thread writer_;
    // Set while the object stands; a late answer of the HttpClient checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace td
