// The HTTP client of the native front doors: libcurl's multi interface on a
// worker thread of its own, so a slow or silent server never holds a frame.
//
// Send hands the request to the worker and returns; the worker runs every
// transfer at once with the request's timeout (connecting gets at most
// five seconds of it), and finished answers wait in a queue until Poll
// delivers them on the main thread. Only http and https are spoken, no
// redirects are followed and a reply over kMaxReplyBytes is cut off and
// answered as a failure, whatever the server sends. A request marked
// publicPeerOnly is checked on every address curl connects to (after the
// name was resolved, so a name that changes its answer cannot slip past)
// and never goes through a proxy. Destroying the client stops the worker;
// callbacks not yet delivered are dropped.
#pragma once

#include <cstddef>
#include <memory>

struct sockaddr;

#include "platform/HttpClient.h"

namespace td {

class CurlHttpClient final : public HttpClient {
public:
    // Boards and records are a few kilobytes; avatars are refused above this.
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

    struct Settings {
        // Tests only: lets publicPeerOnly requests reach a picture server on
        // loopback or a private network.
        bool allowPrivatePeers = false;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Settings settings);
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

// False for addresses inside the machine or a private network: IPv4
// 0/8, 10/8, 100.64/10, 127/8, 169.254/16, 172.16/12, 192.0.0/24,
// 192.168/16, 198.18/15, multicast and reserved; IPv6 unspecified,
// loopback, unique-local, link- and site-local, multicast, and IPv4-mapped
// or -translated forms of the above.
bool IsPublicPeerAddress(const sockaddr* address);

// application/x-www-form-urlencoded form of the fields, in order.
std::string EncodeFormFields(const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace td
