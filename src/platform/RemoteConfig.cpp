#include "platform/RemoteConfig.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/Services.h"

namespace td {

namespace {

// How long a server that said "slow down" is left alone.
constexpr double kThrottleSeconds = 60;

bool IsKey(const std::string& k) {
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

const char* ToText(RemoteDependencyStatus s) {
    return s == RemoteDependencyStatus::Available ? "available" : "unavailable (other)";
}

const char* ToText(RemoteFetchStatus s) {
    switch (s) {
        case RemoteFetchStatus::NoFetchYet:
            return "none";
        case RemoteFetchStatus::Success:
            return "success";
        case RemoteFetchStatus::Failure:
            return "failure";
        case RemoteFetchStatus::Pending:
            return "pending";
    }
    return "none";
}

long long RemoteValue::AsInt64() const {
    // The longest 64-bit value, -9223372036854775808, has 20 characters. Within that length
    // strtoll clamps what overflows, and the end check turns "12x" into 0 rather than 12.
    if (text.empty() || text.size() > 20) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' ? v : 0;
}

double RemoteValue::AsDouble() const {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? v : 0;
}

bool RemoteValue::AsBool() const { return text == "true" || text == "1"; }

std::map<std::string, std::string> ParseConfigLines(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c". A repeated key
        // keeps its last accepted value; an overlong line is skipped and leaves an earlier one
        // standing.
        if (!IsKey(key) || line.size() - eq - 1 > 1024) continue;
        out[key] = line.substr(eq + 1);
    }
    return out;
}

// ---------------------------------------------------------------- no service

void NoRemoteConfig::CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) {
    due_.push_back([done = std::move(done)] { done(RemoteDependencyStatus::UnavailableOther); });
}

void NoRemoteConfig::Fetch(double, std::function<void(RemoteFetchEnd)> done) {
    status_ = RemoteFetchStatus::Failure;
    failure_ = RemoteFetchFailure::Other;
    due_.push_back([done = std::move(done)] { done(RemoteFetchEnd::Failed); });
}

RemoteValue NoRemoteConfig::GetValue(const std::string& key) const {
    auto it = defaults_.find(key);
    if (it == defaults_.end()) return {};
    return {it->second, RemoteValue::Source::Default};
}

void NoRemoteConfig::Poll() {
    std::vector<std::function<void()>> due;
    // Swapping first lets a callback queue more work without disturbing this loop; that work runs
    // at the next Poll.
    due.swap(due_);
    for (auto& f : due) f();
}

// ---------------------------------------------------------------- the game server

ServerRemoteConfig::~ServerRemoteConfig() { *alive_ = false; }

double ServerRemoteConfig::Clock() const {
    using namespace std::chrono;
    // Time counts from the first call, so readings start near 0, and the steady clock keeps
    // changes of the system time out of the cache and throttle spans.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

void ServerRemoteConfig::CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) {
    const RemoteDependencyStatus s =
        url_.empty() ? RemoteDependencyStatus::UnavailableOther : RemoteDependencyStatus::Available;
    due_.push_back([done = std::move(done), s] { done(s); });
}

void ServerRemoteConfig::Poll() {
    std::vector<std::function<void()>> due;
    due.swap(due_);
    for (auto& f : due) f();
}

void ServerRemoteConfig::Fetch(double cacheSeconds, std::function<void(RemoteFetchEnd)> done) {
    const double now = Clock();
    // Checked before the throttle, so a fresh table still answers while requests are refused. With
    // cacheSeconds 300 and a fetch at 100, a call at 250 completes without a request and one at
    // 400 goes on. Zero skips the cache but not the throttle.
    if (cacheSeconds > 0 && haveFetched_ && now - fetchedAt_ < cacheSeconds) {
        status_ = RemoteFetchStatus::Success;
        due_.push_back([done = std::move(done)] { done(RemoteFetchEnd::Completed); });
        return;
    }
    if (now < throttleEnd_) {
        status_ = RemoteFetchStatus::Failure;
        failure_ = RemoteFetchFailure::Throttled;
        due_.push_back([done = std::move(done)] { done(RemoteFetchEnd::Failed); });
        return;
    }
    status_ = RemoteFetchStatus::Pending;
    HttpRequest request;
    request.url = url_;
    request.method = "GET";
    request.maxReplyBytes = 64 * 1024;
    std::weak_ptr<bool> alive = alive_;
    Services::Http().Send(std::move(request), [this, alive, done = std::move(done)](HttpResponse r) {
        // Must come before any use of this, which is gone once the flag has expired; done is then
        // never called.
        if (alive.expired()) return;
        if (r.Ok()) {
            // "null": the operator's table is empty, which is an answer too.
            fetched_ = r.body == "null" ? std::map<std::string, std::string>{} : ParseConfigLines(r.body);
            haveFetched_ = true;
            fetchedAt_ = Clock();
            status_ = RemoteFetchStatus::Success;
            failure_ = RemoteFetchFailure::None;
            // Called after the state is set, so the continuation can read the status or call
            // Activate at once.
            done(RemoteFetchEnd::Completed);
            return;
        }
        status_ = RemoteFetchStatus::Failure;
        if (r.status == 429) {
            failure_ = RemoteFetchFailure::Throttled;
            // A 429 at 100 refuses fetches until 160.
            throttleEnd_ = Clock() + kThrottleSeconds;
        } else {
            // Status 0 or 500 and up counts as Error, other refusals such as 404 as Other. Either
            // way fetched_ keeps the last good table.
            failure_ = r.status == 0 || r.status >= 500 ? RemoteFetchFailure::Error : RemoteFetchFailure::Other;
        }
        done(RemoteFetchEnd::Failed);
    });
}

bool ServerRemoteConfig::Activate() {
    if (!haveFetched_) return false;
    // Compared before the copy, so a second Activate without a new fetch returns false.
    const bool changed = active_ != fetched_;
    active_ = fetched_;
    return changed;
}

RemoteValue ServerRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteValue::Source::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteValue::Source::Default};
    return {};
}

}  // namespace td
