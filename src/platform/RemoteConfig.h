// The remote configuration service: values an operator sets on the game
// server, fetched at start and read by key. The calls are those of a hosted
// configuration service (dependencies, in-app defaults, fetch, activate,
// the last fetch's status); ours asks the game server's /api/config, whose
// "key=value" lines the operator keeps in a table.
//
// Continuations run on the main thread: from Poll (the dependency check)
// and from the HttpClient's Poll (the fetch).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace td {

enum class RemoteDependencyStatus { Available, UnavailableOther };
enum class RemoteFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class RemoteFetchFailure { None, Throttled, Error, Other };
// How a fetch's task ended.
enum class RemoteFetchEnd { Completed, Failed, Cancelled };

const char* ToText(RemoteDependencyStatus s);
const char* ToText(RemoteFetchStatus s);

// A value as the service hands it out: its text, and whether it came from
// the server (otherwise an in-app default, or nothing at all).
struct RemoteValue {
    std::string text;
    enum class Source { Static, Default, Remote } source = Source::Static;
    // The service's readings: 0, 0.0 and false for anything that does not
    // read as one.
    long long AsInt64() const;
    double AsDouble() const;
    bool AsBool() const;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual void CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // cacheSeconds 0: always ask the server.
    virtual void Fetch(double cacheSeconds, std::function<void(RemoteFetchEnd)> done) = 0;
    // The last fetched values become the ones read; false when there were
    // none newer.
    virtual bool Activate() = 0;
    virtual RemoteFetchStatus LastFetchStatus() const = 0;
    virtual RemoteFetchFailure LastFailure() const = 0;
    // Seconds (since the service started) until which fetches are refused,
    // after the server asked the game to slow down.
    virtual double ThrottleEnd() const = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
    // Delivers the dependency check's answer (main thread).
    virtual void Poll() {}
};

// The stand-in: no service at all, so the dependencies are unavailable
// and nothing is ever fetched.
class NoRemoteConfig final : public RemoteConfig {
public:
    void CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, std::string>& defaults) override { defaults_ = defaults; }
    void Fetch(double cacheSeconds, std::function<void(RemoteFetchEnd)> done) override;
    bool Activate() override { return false; }
    RemoteFetchStatus LastFetchStatus() const override { return status_; }
    RemoteFetchFailure LastFailure() const override { return failure_; }
    double ThrottleEnd() const override { return 0; }
    RemoteValue GetValue(const std::string& key) const override;
    void Poll() override;

private:
    std::map<std::string, std::string> defaults_;
    std::vector<std::function<void()>> due_;
    RemoteFetchStatus status_ = RemoteFetchStatus::NoFetchYet;
    RemoteFetchFailure failure_ = RemoteFetchFailure::None;
};

// "key=value" lines; keys of letters, digits and '_', anything else skipped.
std::map<std::string, std::string> ParseConfigLines(const std::string& text);

// The game server's /api/config at `url`, through Services::Http().
class ServerRemoteConfig final : public RemoteConfig {
public:
    explicit ServerRemoteConfig(std::string url) : url_(std::move(url)) {}
    ~ServerRemoteConfig() override;
    void CheckAndFixDependencies(std::function<void(RemoteDependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, std::string>& defaults) override { defaults_ = defaults; }
    void Fetch(double cacheSeconds, std::function<void(RemoteFetchEnd)> done) override;
    bool Activate() override;
    RemoteFetchStatus LastFetchStatus() const override { return status_; }
    RemoteFetchFailure LastFailure() const override { return failure_; }
    double ThrottleEnd() const override { return throttleEnd_; }
    RemoteValue GetValue(const std::string& key) const override;
    void Poll() override;

private:
    double Clock() const;
    std::string url_;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool haveFetched_ = false;
    double fetchedAt_ = -1, throttleEnd_ = 0;
    RemoteFetchStatus status_ = RemoteFetchStatus::NoFetchYet;
    RemoteFetchFailure failure_ = RemoteFetchFailure::None;
    std::vector<std::function<void()>> due_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace td
