// The HTTP side of tarvelo-server: the game's six form posts and the remote
// configuration, with the checks and rate limits in front of the store.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "BoardCache.h"
#include "Form.h"
#include "HttpServer.h"
#include "RateLimiter.h"
#include "ReplayVerifier.h"
#include "ScoreWriter.h"
#include "ServerOptions.h"
#include "ServerStore.h"

namespace td::server {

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

    // One request as the network layer hands it over; respond is called
    // once, now or later, from any thread.
    void Handle(HttpRequest&& req, HttpRespond respond);

private:
    struct Work;

    void Route(HttpRequest&& req, HttpRespond respond);
    void Score(const HttpRequest& req, HttpRespond respond);
    void Replay(const HttpRequest& req, HttpRespond respond);
    // heldOnly: answered from the boards in memory, or nothing when the
    // board has to be read from the store first.
    std::optional<HttpReply> BoardRequest(BoardKind kind, const HttpRequest& req, bool heldOnly);
    HttpReply Mission(const HttpRequest& req);
    HttpReply Challenge(const HttpRequest& req);
    HttpReply Config();
    // The house ads (AdsRoute.cpp).
    HttpReply AdsRequest(const HttpRequest& req);
    HttpReply AdPictureRequest(const HttpRequest& req);
    // Analytics batches and push registrations (EventRoutes.cpp).
    HttpReply Events(const HttpRequest& req);
    HttpReply Push(const HttpRequest& req);
    HttpReply File(const HttpRequest& req);

    // The form of a post, after the content type and the table name have been
    // checked; nothing (and the refusal in reply) otherwise.
    std::optional<FormFields> ReadForm(const HttpRequest& req, HttpReply* reply, const char* table);
    HttpReply Refuse(const HttpRequest& req, int status, const std::string& why);
    void WarnOnce(const std::string& what);
    void LogLimited(const char* fmt, const std::string& a, const std::string& b);

    ServerOptions options_;
    ServerStore& store_;
    // Declared first, destroyed last: the writers and work threads still
    // answer through it while they stop.
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<BoardCache> boards_;
    std::unique_ptr<ScoreWriter> writer_;
    std::unique_ptr<Work> work_;
    std::unique_ptr<ReplayVerifier> replays_;
    RateLimiter perAddress_;
    RateLimiter perDevice_;
    RateLimiter logLines_;
    std::atomic<long> suppressedLines_{0};
    std::function<double()> clock_;
    std::mutex warnedMutex_;
    std::set<std::string> warned_;
};

}  // namespace td::server
