// Requests to the game server.
//
// The game only ever posts small forms and reads short plain-text replies,
// so the interface is just that: Send queues a request and returns at once;
// the answer arrives through the callback on the main thread, from Poll,
// which the front door calls once per frame. A request that cannot be made
// (no network, refused, timed out) still answers, with status 0 and an error
// text, so callers have one place to handle failure.
//
// Backends: libcurl on a worker thread (desktop, headless) and the browser's
// fetch (web). Until a front door provides one, an offline stand-in answers
// every request with "offline".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace td {

struct HttpRequest {
    std::string url;
    // "POST" sends `form` as application/x-www-form-urlencoded; "GET" ignores it.
    std::string method = "POST";
    std::vector<std::pair<std::string, std::string>> form;
    double timeoutSeconds = 10.0;
    // For addresses other players chose (avatar pictures): the transfer is
    // refused when the address actually connected to is a loopback, private
    // or link-local one, so a name that resolves into the player's own
    // machine or home network is never reached through the game.
    bool publicPeerOnly = false;
    // The longest reply taken, in bytes; 0 for the client's own cap. A
    // longer reply fails as one that never came.
    size_t maxReplyBytes = 0;
};

struct HttpResponse {
    int status = 0;     // HTTP status; 0 when no reply came
    std::string body;   // reply text
    std::string error;  // why there was no reply (empty when status != 0)
    bool Ok() const { return status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(HttpResponse)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, HttpCallback done) = 0;
    // Delivers finished requests' callbacks (main thread).
    virtual void Poll() = 0;
    // Requests sent and not yet delivered.
    virtual int Pending() const = 0;
};

// Answers every request with status 0 and error "offline" on the next Poll.
class OfflineHttpClient final : public HttpClient {
public:
    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(queue_.size()); }

private:
    std::vector<HttpCallback> queue_;
};

}  // namespace td
