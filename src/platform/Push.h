// The push messaging service: the device registers for messages and hears
// of its registration token and of messages that arrive.
//
// Ours registers with the game server (/api/push), which records the device
// (by the hash of its id) and hands out the token; the game itself keeps
// the token nowhere. Answers come on the main thread, through the
// HttpClient's Poll.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace td {

using PushTokenHandler = std::function<void(const std::string& token)>;
using PushMessageHandler = std::function<void(const std::string& sender)>;

class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    // Registers the device; onToken hears the token once the service has
    // one, onMessage every message that arrives.
    virtual void Subscribe(PushTokenHandler onToken, PushMessageHandler onMessage) = 0;
};

// The stand-in: takes the subscription and never calls it (no service).
// Tests deliver by hand.
class NoPush final : public PushMessaging {
public:
    void Subscribe(PushTokenHandler onToken, PushMessageHandler onMessage) override;
    void DeliverToken(const std::string& token) {
        if (onToken_) onToken_(token);
    }
    void DeliverMessage(const std::string& sender) {
        if (onMessage_) onMessage_(sender);
    }
    bool subscribed() const { return static_cast<bool>(onToken_); }

private:
    PushTokenHandler onToken_;
    PushMessageHandler onMessage_;
};

class ServerPush final : public PushMessaging {
public:
    // url: the server's /api/push; deviceKey: Sha256Hex of the device id.
    ServerPush(std::string url, std::string deviceKey) : url_(std::move(url)), deviceKey_(std::move(deviceKey)) {}
    ~ServerPush() override { *alive_ = false; }
    void Subscribe(PushTokenHandler onToken, PushMessageHandler onMessage) override;

private:
    std::string url_, deviceKey_;
    PushMessageHandler onMessage_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace td
