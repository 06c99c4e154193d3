// Tests of the real tarvelo-dash program against a real tarvelo-server on
// loopback: the server over a fresh store, started for each test, and a
// folder of the test's own for the profile, the scripts and the dumps.
// `Test` is the gtest base (::testing::Test, or TestWithParam<...>).
#pragma once

#include <memory>
#include <string>

#include "ServerTestSupport.h"
#include "app/DashRun.h"

namespace td::test {

template <class Test = ::testing::Test>
class ServerRun : public Test {
protected:
    explicit ServerRun(const std::string& folder) : folder_(folder) {}

    void SetUp() override {
        std::string error;
        store_ = server::OpenStore(db_.Url(), QuietTestOptions().dbConnections, &error);
        ASSERT_TRUE(store_) << error;
        StartServer();
    }

    // The server's options: quiet ones on loopback, unless a test needs others.
    virtual server::ServerOptions Options() const { return QuietTestOptions(); }
    // A server (again) on the same store; the old one, if any, stops first.
    void StartServer() {
        server_.reset();
        server_ = std::make_unique<RunningServer>(*store_, Options());
        ASSERT_GT(server_->Port(), 0);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }
    std::string Temp(const std::string& name) const { return folder_.Path(name); }

    dash_run::Folder folder_;
    TestDatabase db_{"sqlite"};
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
};

}  // namespace td::test
