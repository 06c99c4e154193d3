// The game's side of a server test: a real tarvelo-server on loopback with
// SQLite, the libcurl client in Services, the links pointed at the server,
// and an engine whose frames advance game time while the replies come in.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ServerTestSupport.h"
#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/CurlHttpClient.h"
#include "platform/Services.h"
#include "services/ServerRequests.h"

namespace td::test {

// A component that only owns delayed calls.
class WaitOwner : public Component {
    TD_COMPONENT(WaitOwner)
};

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        Modules::ResetToDefaults();
        Services::ProvideDevice(std::make_unique<FakeDevice>("device-me", "English", LocalDateTime{}));
        // The tests' picture servers are on loopback, which the game's own
        // client refuses for avatars (see AvatarTest for that).
        CurlHttpClient::Settings settings;
        settings.allowPrivatePeers = true;
        Services::ProvideHttp(std::make_unique<CurlHttpClient>(settings));
        owner_ = engine_.world().CreateObject("Owner")->AddComponent<WaitOwner>();
        engine_.world().FlushStarts();
    }
    void TearDown() override {
        Services::Reset();
        SetServerLinks("");
        server_.reset();
        store_.reset();
    }

    RunningServer& StartServer(bool localAvatars = false) {
        std::string error;
        server::ServerOptions options = QuietTestOptions();
        options.avatars.allowLocal = localAvatars;
        store_ = server::OpenStore(db_.Url(), options.dbConnections, &error);
        EXPECT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, options);
        EXPECT_GT(server_->Port(), 0);
        SetServerLinks(Base());
        return *server_;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }

    // Frames of 0.02 s of game time, each followed by the client's poll,
    // until `done` holds; a bound on frames keeps a broken client from
    // hanging the test. The real pause of each frame keeps a request's
    // timeout (in game time) at a quarter of it in real time or more, so a
    // busy two-core machine still answers within it.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Services::Http().Poll();
            engine_.Frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Sends and waits as the game does; the reply text or nothing.
    std::optional<std::string> Ask(HttpRequest request, float maxTime = 10) {
        bool finished = false;
        std::optional<std::string> reply;
        SendAndWait(*owner_, std::move(request), 0.1f, maxTime, [&](std::optional<std::string> r) {
            finished = true;
            reply = std::move(r);
        });
        EXPECT_TRUE(RunUntil([&] { return finished; }));
        return reply;
    }
    // Another player's score, posted straight to the server.
    void OtherPlayer(const std::string& id, const std::string& name, int score, const std::string& country = "US",
                     const std::string& avatar = "Null") {
        EXPECT_EQ(server_->Text("/api/score", {{"table", "useKrandel"},
                                               {"idUser", id},
                                               {"name", name},
                                               {"avatar", avatar},
                                               {"score", std::to_string(score)},
                                               {"country", country}}),
                  "Done");
    }

    TestDatabase db_{"sqlite"};
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
    Engine engine_;
    WaitOwner* owner_ = nullptr;
};

}  // namespace td::test
