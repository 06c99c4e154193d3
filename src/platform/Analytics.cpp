#include "platform/Analytics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "protocol/GameProtocol.h"

namespace td {

namespace {

bool IsWord(const std::string& s, size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool IsShortText(const std::string& s) {
    if (s.size() > 64) return false;
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// Bytes of `s` in a form body (every byte but the unreserved ones escaped).
size_t FormBytes(const std::string& s) {
    size_t n = 0;
    for (char c : s) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        n += plain ? 1 : 3;
    }
    return n;
}

std::string DeviceTime() {
    const LocalDateTime t = Services::Device().Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// A kept line is the game's own: an object with an id and a name.
bool ReadLine(const std::string& text, std::string* id) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    auto i = j.find("id");
    auto n = j.find("name");
    if (i == j.end() || !i->is_string() || n == j.end() || !n->is_string()) return false;
    *id = i->get<std::string>();
    return !id->empty();
}

}  // namespace

void MemoryAnalytics::LogEvent(const std::string& name, const EventParams& params) {
    if (EventLine("0000000000000000", name, "", params).empty()) {
        TD_LOG_WARN("analytics", "event '%s' dropped: a name or parameter the service does not take", name.c_str());
        return;
    }
    names_.push_back(name);
}

std::string EventLine(const std::string& id, const std::string& name, const std::string& time,
                      const EventParams& params) {
    if (!IsWord(name, 40) || params.size() > 16) return {};
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        if (!IsWord(key, 32)) return {};
        if (const auto* i = std::get_if<long long>(&value)) {
            p[key] = *i;
        } else if (const auto* d = std::get_if<double>(&value)) {
            if (!std::isfinite(*d)) return {};
            p[key] = *d;
        } else {
            const std::string& s = std::get<std::string>(value);
            if (!IsShortText(s)) return {};
            p[key] = s;
        }
    }
    nlohmann::json line = {{"id", id}, {"name", name}, {"time", time}, {"params", p}};
    return line.dump();
}

EventLog::EventLog(Settings settings) : settings_(std::move(settings)), batchLimit_(settings_.batchBytes) {
    std::random_device seed;
    ids_.seed((static_cast<uint64_t>(seed()) << 32) ^ seed());
    Load();
#ifndef __EMSCRIPTEN__
    if (!settings_.path.empty()) writer_ = std::thread([this] { Writer(); });
#endif
}

EventLog::~EventLog() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

// The file of earlier starts; lines that are not the game's (a torn last
// line after a crash, a hand edit) are dropped with one log line.
void EventLog::Load() {
    if (settings_.path.empty()) return;
    std::ifstream in(settings_.path, std::ios::binary);
    if (!in) return;
    int bad = 0;
    for (std::string text; std::getline(in, text);) {
        if (text.empty()) continue;
        std::string id;
        if (text.size() > 2048 || !ReadLine(text, &id)) {
            ++bad;
            continue;
        }
        Keep({std::move(id), std::move(text)});
    }
    if (bad) TD_LOG_WARN("analytics", "%d unreadable lines of %s dropped", bad, settings_.path.c_str());
    mirror_ = lines_;
    if (bad || dropped_) WriteMirror();
}

// Returns how many of the oldest lines gave way.
size_t EventLog::Keep(Line line) {
    bytes_ += line.text.size() + 1;
    lines_.push_back(std::move(line));
    // Past the cap the oldest events give way to the newest.
    size_t gone = 0;
    while (bytes_ > settings_.capBytes && lines_.size() > 1) {
        bytes_ -= lines_.front().text.size() + 1;
        lines_.pop_front();
        ++dropped_;
        ++gone;
    }
    return gone;
}

std::string EventLog::NewId() {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ids_()));
    return text;
}

void EventLog::LogEvent(const std::string& name, const EventParams& params) {
    Line line{NewId(), {}};
    line.text = EventLine(line.id, name, DeviceTime(), params);
    if (line.text.empty()) {
        TD_LOG_WARN("analytics", "event '%s' dropped: a name or parameter the service does not take", name.c_str());
        return;
    }
    const long long before = dropped_;
    Op op;
    op.line = line;
    op.dropFront = Keep(std::move(line));
    Queue(std::move(op));
    // Once per filling: a long offline session would say it at every event.
    if (dropped_ > before && !warnedFull_)
        TD_LOG_WARN("analytics", "the event file is full: the oldest events give way");
    warnedFull_ = dropped_ > before || (warnedFull_ && bytes_ * 2 > settings_.capBytes);
    // A lone event waits a little for others to share its batch.
    if (!inFlight_ && failures_ == 0 && sawNow_ && nextAttempt_ <= lastNow_) nextAttempt_ = lastNow_ + settings_.gather;
}

// The file's own copy of the lines follows the same changes in the same
// order, off the main thread: an event costs the frame a copy of one line.
void EventLog::Queue(Op op) {
    if (settings_.path.empty()) return;
    {
        std::lock_guard lock(mutex_);
        ops_.push_back(std::move(op));
    }
#ifndef __EMSCRIPTEN__
    wake_.notify_one();
#endif
}

void EventLog::ApplyOps() {
    std::vector<Op> ops;
    {
        std::lock_guard lock(mutex_);
        ops.swap(ops_);
    }
    for (Op& op : ops) {
        if (!op.line.id.empty()) mirror_.push_back(std::move(op.line));
        for (size_t i = 0; i < op.dropFront && !mirror_.empty(); ++i) mirror_.pop_front();
        if (!op.remove.empty()) {
            const std::unordered_set<std::string> gone(op.remove.begin(), op.remove.end());
            mirror_.erase(
                std::remove_if(mirror_.begin(), mirror_.end(), [&](const Line& l) { return gone.count(l.id) > 0; }),
                mirror_.end());
        }
    }
}

void EventLog::WriteMirror() {
    std::string text;
    for (const Line& l : mirror_) text += l.text + "\n";
    Write(text);
}

// A whole new file under a temporary name, then renamed over the old one:
// a crash mid-write leaves the previous file, never half of one.
void EventLog::Write(const std::string& text) {
    const std::string temp = settings_.path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            TD_LOG_WARN("analytics", "cannot write %s; the events stay in memory", temp.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, settings_.path, ec);
    if (ec) TD_LOG_WARN("analytics", "cannot replace %s: %s", settings_.path.c_str(), ec.message().c_str());
}

void EventLog::Writer() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return !ops_.empty() || stopping_; });
        if (!ops_.empty()) {
            writing_ = true;
            lock.unlock();
            ApplyOps();
            WriteMirror();
            lock.lock();
            writing_ = false;
            written_.notify_all();
            continue;
        }
        if (stopping_) return;
    }
}

void EventLog::Flush() {
    std::unique_lock lock(mutex_);
    if (!writer_.joinable()) return;
    written_.wait(lock, [&] { return ops_.empty() && !writing_; });
}

void EventLog::Poll(double now) {
#ifdef __EMSCRIPTEN__
    // No thread in the browser, whose file system is memory: once a frame.
    if (!ops_.empty()) {
        ApplyOps();
        WriteMirror();
    }
#endif
    lastNow_ = now;
    if (!sawNow_) {
        // The events of earlier starts go at once.
        sawNow_ = true;
        nextAttempt_ = now;
    }
    if (inFlight_ || lines_.empty() || settings_.url.empty() || now < nextAttempt_) return;
    SendBatch(now);
}

void EventLog::SendBatch(double now) {
    (void)now;
    // The oldest lines that fit the batch's bytes (one at least).
    std::string events;
    std::vector<std::string> ids;
    size_t bytes = FormBytes(settings_.deviceKey) + 64;
    for (const Line& l : lines_) {
        const size_t more = FormBytes(l.text) + 3;
        if (!ids.empty() &&
            (bytes + more > batchLimit_ || ids.size() >= static_cast<size_t>(protocol::kMaxEventsPerBatch)))
            break;
        bytes += more;
        events += l.text + "\n";
        ids.push_back(l.id);
    }
    HttpRequest request;
    request.url = settings_.url;
    request.method = "POST";
    request.form = {{protocol::kFieldTable, protocol::kEventTable},
                    {protocol::kFieldHashedDevice, settings_.deviceKey},
                    {protocol::kFieldEvents, events}};
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.maxReplyBytes = 1024;
    inFlight_ = true;
    std::weak_ptr<bool> alive = alive_;
    Services::Http().Send(std::move(request), [this, alive, ids = std::move(ids)](HttpResponse response) {
        if (alive.expired()) return;
        inFlight_ = false;
        auto forget = [&] {
            const std::unordered_set<std::string> gone(ids.begin(), ids.end());
            auto end = std::remove_if(lines_.begin(), lines_.end(), [&](const Line& l) {
                if (!gone.count(l.id)) return false;
                bytes_ -= l.text.size() + 1;
                return true;
            });
            lines_.erase(end, lines_.end());
            Op op;
            op.remove = ids;
            Queue(std::move(op));
        };
        if (response.Ok() && response.body.rfind("Done", 0) == 0) {
            forget();
            sent_ += static_cast<long long>(ids.size());
            failures_ = 0;
            batchLimit_ = settings_.batchBytes;
            // The rest of a long file follows at once; new events gather.
            nextAttempt_ = lines_.empty() ? lastNow_ + settings_.gather : lastNow_;
            return;
        }
        if (response.status == 413 && ids.size() > 1) {
            batchLimit_ = std::max<size_t>(batchLimit_ / 2, 1);
            nextAttempt_ = lastNow_;
            return;
        }
        const bool refused =
            response.status >= 400 && response.status < 500 && response.status != 429 && response.status != 408;
        if (refused) {
            // The server will never take these: keeping them would hold up
            // every later event behind them.
            TD_LOG_WARN("analytics", "the server refused %zu events (%d %s); they are dropped", ids.size(),
                        response.status, response.body.substr(0, 120).c_str());
            forget();
            dropped_ += static_cast<long long>(ids.size());
            nextAttempt_ = lastNow_;
            return;
        }
        ++failures_;
        const double wait =
            std::min(settings_.longestRetry, settings_.firstRetry * std::pow(2.0, std::min(failures_ - 1, 16)));
        nextAttempt_ = lastNow_ + wait;
        if (failures_ == 1)
            TD_LOG_INFO("analytics", "no answer from the server (%s); %zu events wait", response.error.c_str(),
                        lines_.size());
    });
}

}  // namespace td
