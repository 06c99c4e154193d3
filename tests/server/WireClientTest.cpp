// The raw-socket client the server's fuzzer drives the server with. The
// fuzzer shares its process with libFuzzer, whose timer signal interrupts
// whatever system call is waiting at that moment; a client that took the
// interrupted wait for a silent server reported "the server stopped
// answering" while the server was idle and well.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "server/WireClient.h"

namespace td::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);  // generous: only a fault takes this long

std::atomic<int> gSignals{0};
void CountSignal(int) { ++gSignals; }

// The scheduler state of one of this process's threads ('S' while it sleeps
// in a system call), from /proc.
char ThreadState(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}

// A listening socket the test answers on by hand.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Listener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
};

TEST(WireClient, ASignalDuringTheWaitForTheReplyDoesNotEndTheWait) {
    // Like libFuzzer's timer: a handler installed without SA_RESTART, so a
    // waiting system call returns EINTR.
    using SigAction = struct sigaction;
    SigAction on{}, previous{};
    on.sa_handler = CountSignal;
    sigemptyset(&on.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &on, &previous), 0);

    Listener server;
    ASSERT_GT(server.port, 0);
    std::atomic<pid_t> clientTid{0};
    std::string reply;
    pthread_t clientThread{};
    std::thread client([&] {
        clientThread = pthread_self();
        clientTid = static_cast<pid_t>(syscall(SYS_gettid));
        reply = WireExchange(server.port, "GET / HTTP/1.1\r\n\r\n", 60000);
    });
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    [&] {
        const int conn = accept(server.fd, nullptr, nullptr);
        ASSERT_GE(conn, 0);
        // The whole request, then the end of it: the client now waits for the reply.
        std::string got;
        char buf[256];
        for (ssize_t n; (n = recv(conn, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
        EXPECT_EQ(got, "GET / HTTP/1.1\r\n\r\n");
        auto end = Clock::now() + kDeadline;
        while (ThreadState(clientTid) != 'S' && Clock::now() < end) std::this_thread::yield();
        EXPECT_EQ(ThreadState(clientTid), 'S') << "the client never waited";

        // The signal lands in the wait; only after it has been handled does
        // the reply come.
        const int before = gSignals;
        pthread_kill(clientThread, SIGUSR1);
        while (gSignals == before && Clock::now() < end) std::this_thread::yield();
        EXPECT_EQ(gSignals, before + 1);
        EXPECT_EQ(send(conn, answer.data(), answer.size(), MSG_NOSIGNAL), static_cast<ssize_t>(answer.size()));
        close(conn);
    }();
    client.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_EQ(reply, answer);
}

}  // namespace
}  // namespace td::test
