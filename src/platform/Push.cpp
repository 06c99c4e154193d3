#include "platform/Push.h"

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "protocol/GameProtocol.h"

namespace td {

void NoPush::Subscribe(PushTokenHandler onToken, PushMessageHandler onMessage) {
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
}

namespace {
// Only lowercase hex passes, so an error text in the reply body is not taken for a token.
bool IsToken(const std::string& s) {
    if (s.size() < 16 || s.size() > 128) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

void ServerPush::Subscribe(PushTokenHandler onToken, PushMessageHandler onMessage) {
    onMessage_ = std::move(onMessage);
    if (url_.empty()) return;
    HttpRequest request;
    request.url = url_;
    request.method = "POST";
    request.form = {{protocol::kFieldTable, protocol::kPushTable}, {protocol::kFieldHashedDevice, deviceKey_}};
    request.maxReplyBytes = 1024;
    std::weak_ptr<bool> alive = alive_;
    Services::Http().Send(std::move(request), [alive, onToken = std::move(onToken)](HttpResponse r) {
        // alive_ is the sole owner of the flag, so this expires with the ServerPush and a late
        // reply calls no handler.
        if (alive.expired()) return;
        if (!r.Ok() || !IsToken(r.body)) {
            TD_LOG_INFO("push", "not registered for push messages (%d %s)", r.status,
                        r.status ? r.body.substr(0, 80).c_str() : r.error.c_str());
            return;
        }
        if (onToken) onToken(r.body);
    });
}

}  // namespace td
