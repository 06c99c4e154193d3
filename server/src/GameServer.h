// The HTTP side of tarvelo-server: the game's six form posts and the remote
// configuration, with the checks and rate limits in front of the store.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Form.h"
#include "RateLimiter.h"
#include "ServerOptions.h"
#include "ServerStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace td::server {

// The table names the game sends in its "table" field; they only select what
// a request is about and never reach SQL.
constexpr const char* kScoreTable = "useKrandel";
constexpr const char* kMissionTable = "MissionsZolt";
constexpr const char* kChallengeTable = "ChallengeZolt";
// The name stored for a post whose name is empty or blank: the game shows
// its own "no name" text for it.
constexpr const char* kNoName = "Null";

class GameServer {
public:
    // The store must outlive the server.
    GameServer(ServerOptions options, ServerStore& store);
    ~GameServer();

    // Binds options.host:options.port (0: a free port). Returns the port, or
    // -1 with a log line. Also sets up the static files when asked for.
    int Bind();
    // Serves until Stop(); call after Bind().
    bool Run();
    // From any thread; Run returns soon after.
    void Stop();
    bool IsRunning() const;

    // Unix seconds; the system clock unless a test sets another.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

private:
    void Routes();
    void Score(const httplib::Request& req, httplib::Response& res);
    void BoardRequest(BoardKind kind, const httplib::Request& req, httplib::Response& res);
    void Mission(const httplib::Request& req, httplib::Response& res);
    void Challenge(const httplib::Request& req, httplib::Response& res);
    void Config(const httplib::Request& req, httplib::Response& res);

    // The form of a post, after the content type and the table name have been
    // checked; nothing (and the reply already set) otherwise.
    std::optional<FormFields> ReadForm(const httplib::Request& req, httplib::Response& res, const char* table);
    void Refuse(const httplib::Request& req, httplib::Response& res, int status, const std::string& why);
    void WarnOnce(const std::string& what);
    void LogLimited(const char* fmt, const std::string& a, const std::string& b);

    ServerOptions options_;
    ServerStore& store_;
    std::unique_ptr<httplib::Server> http_;
    RateLimiter perAddress_;
    RateLimiter perDevice_;
    RateLimiter logLines_;
    std::atomic<long> suppressedLines_{0};
    std::function<double()> clock_;
    std::mutex warnedMutex_;
    std::set<std::string> warned_;
};

}  // namespace td::server
