// The server as a whole, from the wire: each input is sent as raw bytes to a
// tarvelo-server on loopback (SQLite in a scratch file, limits off), and
// whatever comes back, the server keeps answering: a well-formed request
// after it gets its reply.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "GameServer.h"
#include "ServerStore.h"
#include "engine/core/Log.h"
#include "server/WireClient.h"

using namespace td::server;

namespace {

struct Served {
    std::unique_ptr<ServerStore> store;
    std::unique_ptr<GameServer> server;
    std::thread thread;
    int port = -1;
    Served() = default;
    Served(Served&&) = default;
    ~Served() {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
    }
};

Served& Server() {
    static Served s = [] {
        Served out;
        const std::string path =
            (std::filesystem::temp_directory_path() / ("td_fuzz_server_" + std::to_string(getpid()) + ".db")).string();
        std::filesystem::remove(path);
        std::string error;
        out.store = OpenStore("sqlite:" + path, 8, &error);
        if (!out.store) __builtin_trap();
        ServerOptions o;
        o.host = "127.0.0.1";
        o.port = 0;
        o.perAddress = {};
        o.perDevice = {};
        // Thousands of connections a second from one address: the cap on
        // open connections per address would refuse them (it has tests of
        // its own), and the limits above would slow them.
        o.connectionsPerAddress = 0;
        out.server = std::make_unique<GameServer>(o, *out.store);
        out.port = out.server->Bind();
        if (out.port <= 0) __builtin_trap();
        out.thread = std::thread([srv = out.server.get()] { srv->Run(); });
        for (int i = 0; i < 10000 && !out.server->IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return out;
    }();
    return s;
}

// Sends the bytes and reads the reply until the server closes or stays
// quiet for timeoutMs. Returns what came back.
std::string Exchange(const std::string& bytes, int timeoutMs) {
    return td::test::WireExchange(Server().port, bytes, timeoutMs);
}

const std::string kProbe = "GET /api/config HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    (void)Server();
    (void)Exchange(std::string(reinterpret_cast<const char*>(data), size), 100);
    // Still serving: the remote configuration answers.
    const std::string probe = Exchange(kProbe, 10000);
    if (probe.rfind("HTTP/1.1 200", 0) != 0) {
        fprintf(stderr, "the server stopped answering: [%s]\n", probe.c_str());
        __builtin_trap();
    }
    return 0;
}
