// The server's HTTP/1.1 layer, event-driven on Boost.Beast and Asio: a few
// threads serve every connection, so a client that sends one byte a second
// costs a socket and a timer, never a thread. Each connection has deadlines
// for its headers and its body, a cap per client address, and keep-alive up
// to a number of requests. A request is handed on only once its whole body
// has been read; a refusal that leaves bytes unread (too large, malformed)
// closes the connection, so nothing a client sends after it is ever taken
// for a request.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td::server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // as sent, query included
    std::string path;    // the target up to "?"
    std::string contentType;
    std::string body;
    std::string remoteAddress;
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
};

// Called once per request, from any thread, with the reply.
using HttpRespond = std::function<void(HttpReply)>;
// Called on a network thread for every complete request; it must not block
// for long (hand slow work to other threads and respond from there).
using HttpHandler = std::function<void(HttpRequest&&, HttpRespond)>;

struct HttpLimits {
    size_t maxBody = 4096;
    // One path whose bodies may be larger (the recordings of runs), and how
    // large; every other request keeps maxBody.
    std::string largeBodyPath;
    size_t largeBody = 0;
    size_t maxHeader = 8192;          // request line and headers together
    double headerSeconds = 5;         // from the connection (or the last reply) to the end of the headers
    double bodySeconds = 5;           // from the end of the headers to the end of the body
    int requestsPerConnection = 100;  // keep-alive, then the connection is closed
    int connectionsPerAddress = 64;   // 0: no cap
    int threads = 2;                  // network threads
    std::vector<std::pair<std::string, std::string>> headers;  // added to every reply
};

// One request parsed from the start of a buffer, the way a connection reads
// it (the entry point for fuzzing and for tests of the framing).
struct ParsedHttpRequest {
    enum class Outcome { Complete, Incomplete, TooLarge, Malformed };
    Outcome outcome = Outcome::Incomplete;
    HttpRequest request;  // when Complete
    size_t consumed = 0;  // bytes of the buffer the request took, when Complete
    bool keepAlive = false;
};
ParsedHttpRequest ParseHttpRequest(std::string_view bytes, const HttpLimits& limits);

// The status line's reason text for the statuses this server sends.
const char* StatusReason(int status);

class HttpServer {
public:
    HttpServer(HttpLimits limits, HttpHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Port 0: any free port. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); call after Bind().
    bool Run();
    // From any thread.
    void Stop();
    bool IsRunning() const;
    // Runs job on a network thread, soon (from any thread): on loop's thread
    // when loop is one of CurrentLoop()'s answers, else on any.
    void Post(std::function<void()> job, int loop = -1);
    // Which of this server's network threads the caller runs on, or -1. A
    // request's reply is written on the thread its handler was called on,
    // so an answer made elsewhere is best handed back to that one.
    int CurrentLoop() const;
    int Loops() const;
    // Connections open now (for tests and the log).
    int OpenConnections() const;

    struct Impl;  // inside HttpServer.cpp

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace td::server
