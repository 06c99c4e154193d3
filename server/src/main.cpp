// tarvelo-server: the game's ranking and offer server.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "GameServer.h"
#include "ReplayVerifier.h"
#include "ServerOptions.h"
#include "ServerStore.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    using namespace td::server;
    // One replay worker of the pool (see ReplayVerifier.h), started by the server.
    if (argc == 2 && std::string(argv[1]) == "--replay-worker") return RunReplayWorker();
    ServerOptions options;
    std::string error;
    switch (ParseCommandLine(argc, argv, &options, &error)) {
        case ParseOutcome::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case ParseOutcome::Error:
            std::fprintf(stderr, "tarvelo-server: %s\n", error.c_str());
            return 2;
        case ParseOutcome::Run:
            break;
    }

    // Stop cleanly on Ctrl-C or a service manager's TERM: a thread of our own
    // waits for the signal, so no handler runs inside a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // Every open connection is a file descriptor: allow as many as the
    // system lets this process have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    auto store = OpenStore(options.db, options.dbConnections, &error);
    if (!store) {
        TD_LOG_ERROR("server", "%s", error.c_str());
        return 1;
    }
    GameServer server(options, *store);
    int port = server.Bind();
    if (port < 0) return 1;
    if (!options.portFile.empty()) {
        std::ofstream f(options.portFile, std::ios::trunc);
        f << port << "\n";
        if (!f) TD_LOG_WARN("server", "cannot write the port to %s", options.portFile.c_str());
    }

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        TD_LOG_INFO("server", "signal %d: stopping", sig);
        server.Stop();
    });
    bool ok = server.Run();
    // Run may also end on its own (a failed accept loop): wake the waiter.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
}
