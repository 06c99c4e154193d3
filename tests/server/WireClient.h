// A client on a bare loopback socket: sends bytes as they stand, says it has
// nothing more, and reads what comes back until the server closes or stays
// quiet. Every wait is resumed when a signal cuts it short: in the fuzzer
// the server shares its process with libFuzzer, whose timer signal ticks
// every few seconds, and a wait it interrupts is not the server being quiet.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

namespace td::test {

namespace wire {

// Waits for events on fd until the deadline, through signals. Returns the
// events seen, or 0 at the deadline (or on an error).
inline short PollUntil(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (n > 0) return p.revents;
        if (n == 0 || errno != EINTR) return 0;
    }
}

}  // namespace wire

// Sends bytes to 127.0.0.1:port, shuts the sending side, and returns what
// the server sent until it closed or sent nothing for quietMs (at most
// maxReply bytes). Empty when the connection could not be made.
inline std::string WireExchange(int port, const std::string& bytes, int quietMs, size_t maxReply = 1 << 20) {
    using Clock = std::chrono::steady_clock;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (!connected && (errno == EINTR || errno == EINPROGRESS)) {
        // An interrupted connect goes on in the background: wait for its end.
        int error = 0;
        socklen_t len = sizeof error;
        connected = (wire::PollUntil(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(quietMs)) & POLLOUT) &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    if (connected) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        // Nothing more comes from this client: the server answers what it has
        // and closes, or goes quiet.
        shutdown(fd, SHUT_WR);
        char buf[4096];
        while (reply.size() <= maxReply) {
            if (!(wire::PollUntil(fd, POLLIN, Clock::now() + std::chrono::milliseconds(quietMs)) &
                  (POLLIN | POLLHUP | POLLERR)))
                break;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            reply.append(buf, static_cast<size_t>(n));
        }
    }
    close(fd);
    return reply;
}

}  // namespace td::test
