// The HTTP client of the native front doors: libcurl's multi interface on a
// worker thread of its own, so a slow or silent server never holds a frame.
//
// Send hands the request to the worker and returns; the worker runs every
// transfer at once with the request's timeout (connecting gets at most
// five seconds of it), and finished answers wait in a queue until Poll
// delivers them on the main thread. Only http and https are spoken, no
// redirects are followed and a reply over kMaxReplyBytes is cut off and
// answered as a failure, whatever the server sends. Destroying the client
// stops the worker; callbacks not yet delivered are dropped.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/HttpClient.h"

namespace td {

class CurlHttpClient final : public HttpClient {
public:
    // Boards and records are a few kilobytes; avatars are refused above this.
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    int Pending() const override { return pending_; }

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    int pending_ = 0;  // main thread only
};

// application/x-www-form-urlencoded form of the fields, in order.
std::string EncodeFormFields(const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace td
