// The browser's HTTP client: each request is a fetch() of the page, so the
// browser's own rules hold (same-origin by default, CORS for the rest).
//
// Send starts the fetch at once; when it settles, the answer waits in a
// queue until Poll delivers it on the main thread, like every client. As
// on the native client, no redirect is followed, a reply over
// kMaxReplyBytes is answered as a failure, and the request's timeout
// aborts the fetch ("timed out"). A relative address ("/api/score") is the
// page's own server. Destroying the client drops the answers still on
// their way.
//
// Browser (emscripten) builds only.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace td {

class FetchHttpClient final : public HttpClient {
public:
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(inFlight_.size() + ready_.size()); }

    // What went through the client, for the page's state dump.
    struct Counts {
        int sent = 0;
        int answered = 0;  // delivered with an HTTP status
        int failed = 0;    // delivered with status 0
        int lastStatus = 0;
        std::string lastError;
    };
    const Counts& counts() const { return counts_; }

    // A fetch settled (called from the page's side).
    void Settled(int id, HttpResponse response);

private:
    struct Ready {
        HttpCallback done;
        HttpResponse response;
    };
    std::map<int, HttpCallback> inFlight_;
    std::vector<Ready> ready_;
    Counts counts_;
};

// The page's origin ("http://127.0.0.1:8080"): where it was served from.
std::string PageOrigin();

// application/x-www-form-urlencoded form of the fields, in order.
std::string EncodeWebForm(const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace td
