#include "platform/HttpClient.h"

namespace td {

void OfflineHttpClient::Send(HttpRequest /*request*/, HttpCallback done) { queue_.push_back(std::move(done)); }

void OfflineHttpClient::Poll() {
    // Callbacks may send again; those wait for the next Poll.
    std::vector<HttpCallback> ready;
    ready.swap(queue_);
    for (auto& done : ready) {
        if (!done) continue;
        HttpResponse reply;
        reply.error = "offline";
        done(std::move(reply));
    }
}

}  // namespace td
