/*
 * Runs both ends of the replay exchange: the server's pool threads and the loop inside each worker
 * process. Submit puts a job in the queue, a thread in Loop takes it, Replay sends it to that
 * thread's own worker and waits for one line, and the outcome goes to the job's callback. The
 * queue and the stopping flag are shared under mutex_, while a Child belongs to one thread and
 * needs no lock. Requests and replies must stay strictly paired, so a failed or late exchange
 * kills the worker and the next job starts another.
 */
#include "ReplayVerifier.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/Headless.h"
#include "app/Recording.h"
#include "engine/core/Log.h"

extern char** environ;

namespace td::server {

namespace {

// A request: the recording's length and the run's index (4 bytes each,
// little-endian), then the recording. A reply: one line, "ok SCORE COINS"
// or "error WHY".
constexpr size_t kMaxReplyLine = 512;

// Lowest byte first: 300 (0x12C) is sent as 2C 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more cannot run into
// an int's sign bit.
uint32_t GetU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// To the worker's socket: a worker that died answers EPIPE here, never a
// SIGPIPE that would stop the whole server.
bool WriteAll(int fd, const char* data, size_t size) {
    // send may take only part of the data, so the rest is offered again until nothing is left.
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(FILE* in, void* data, size_t size) { return std::fread(data, 1, size, in) == size; }

}  // namespace

// One worker process and the server's ends of its two channels; pid is -1 while no worker runs.
struct ReplayVerifier::Child {
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;

    bool Start(const std::string& program) {
        // The worker reads its input from a socket rather than a pipe, so a
        // write to a worker that died fails instead of raising SIGPIPE.
        int in[2], out[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, in) != 0) return false;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return false;
        }
        // The actions run in the child in this order: its ends become standard input and output,
        // then the server's ends are closed there. Standard error stays shared with the server.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* argv[] = {program.c_str(), "--replay-worker", nullptr};
        // posix_spawn returns its error number instead of setting errno, hence strerror(rc) below.
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The server must drop its copies of the child's ends: while it held out[1] itself,
        // reading out[0] could never report that the worker is gone.
        close(in[0]);
        close(out[1]);
        if (rc != 0) {
            close(in[1]);
            close(out[0]);
            pid = -1;
            TD_LOG_ERROR("replay", "cannot start the replay worker %s: %s", program.c_str(), std::strerror(rc));
            return false;
        }
        toChild = in[1];
        fromChild = out[0];
        return true;
    }
    void Stop() {
        if (toChild >= 0) close(toChild);
        if (fromChild >= 0) close(fromChild);
        toChild = fromChild = -1;
        // The test matters, as kill with pid -1 would signal every process this one may signal.
        // waitpid then collects the dead child so that no zombie remains.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~Child() { Stop(); }
};

ReplayVerifier::ReplayVerifier(std::string worker, int workers, size_t queueLimit, double timeoutSeconds)
    : worker_(std::move(worker)), queueLimit_(queueLimit), timeoutSeconds_(timeoutSeconds) {
    // At least one thread starts, even for 0 or a negative count. threads_ is the last member
    // declared, so the mutex, the queue and the flag exist before a thread uses them.
    for (int i = 0; i < std::max(1, workers); ++i) threads_.emplace_back([this] { Loop(); });
}

// Joining waits for replays already running. Jobs still queued are then answered on this thread,
// so their callers are not left without a reply.
ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (Job& job : queue_) job.done({false, "the server is stopping", 0, 0});
}

bool ReplayVerifier::Submit(std::string recording, size_t run, std::function<void(ReplayOutcome)> done) {
    {
        std::lock_guard lock(mutex_);
        // Only waiting jobs count: with 2 threads busy and a limit of 8, up to 10 jobs are in
        // hand.
        if (stopping_ || queue_.size() >= queueLimit_) return false;
        queue_.push_back({std::move(recording), run, std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void ReplayVerifier::Loop() {
    // Kept across jobs, so a worker is started once and reused until something goes wrong; leaving
    // Loop kills it.
    Child child;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping wins over waiting jobs, which are left to the destructor.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so a long replay holds up neither Submit nor the other threads.
        ReplayOutcome outcome = Replay(child, job);
        job.done(std::move(outcome));
    }
}

ReplayOutcome ReplayVerifier::Replay(Child& child, const Job& job) {
    ReplayOutcome out;
    if (child.pid < 0 && !child.Start(worker_)) {
        out.error = "no replay worker could be started";
        return out;
    }
    std::string request;
    PutU32(request, static_cast<uint32_t>(job.recording.size()));
    PutU32(request, static_cast<uint32_t>(job.run));
    request += job.recording;
    if (!WriteAll(child.toChild, request.data(), request.size())) {
        child.Stop();
        out.error = "the replay worker stopped taking requests";
        return out;
    }
    // One line back, within the time a replay may take.
    std::string line;
    // Fixed once before the loop, so a reply trickling in piece by piece gains no extra time.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds_ * 1000));
    while (line.empty() || line.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{child.fromChild, POLLIN, 0};
        // A negative timeout would make poll wait for ever, so a passed deadline counts as 0, not
        // ready.
        const int ready = left > 0 ? poll(&p, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            child.Stop();
            out.error = "the replay took longer than " + std::to_string(static_cast<int>(timeoutSeconds_)) + " s";
            return out;
        }
        char buf[256];
        const ssize_t n = read(child.fromChild, buf, sizeof buf);
        // Zero bytes means the worker closed its output. The length is tested before appending, so
        // a line can reach 512 + 256 = 768 bytes at most.
        if (n <= 0 || line.size() > kMaxReplyLine) {
            child.Stop();
            out.error = "the replay worker failed during the replay";
            return out;
        }
        line.append(buf, static_cast<size_t>(n));
    }
    line.pop_back();
    long long score = 0, coins = 0;
    // Only a line such as "ok 1200 35" sets replayed, here with score 1200 and 35 coins.
    if (std::sscanf(line.c_str(), "ok %lld %lld", &score, &coins) == 2) {
        out.replayed = true;
        out.score = score;
        out.coins = coins;
    } else if (line.rfind("error ", 0) == 0) {
        out.error = line.substr(6);
    } else {
        child.Stop();
        out.error = "the replay worker gave no answer";
    }
    return out;
}

int RunReplayWorker() {
    // Only replies on standard output; the game's log stays quiet but for
    // its warnings, on standard error.
    SetLogLevel(LogLevel::Warn);
    for (;;) {
        unsigned char head[8];
        if (!ReadAll(stdin, head, sizeof head)) return 0;
        const uint32_t size = GetU32(head), run = GetU32(head + 4);
        // Checked before the buffer is allocated, as the header could ask for nearly 4 GB. The
        // worker then exits, because the unread recording would be taken for the next header.
        if (size > kMaxRecordingBytes) {
            std::printf("error the recording is too large\n");
            std::fflush(stdout);
            return 1;
        }
        std::string bytes(size, '\0');
        if (!ReadAll(stdin, bytes.data(), size)) return 1;
        const DecodedRecording d = DecodeRecording(bytes);
        if (!d.ok) {
            std::printf("error %s\n", d.error.c_str());
        } else {
            const ReplayedRun r = ReplayRecordedRun(d.recording, run);
            if (!r.ok)
                std::printf("error %s\n", r.error.c_str());
            else if (!r.ended)
                std::printf("error the run had not ended at its recorded end\n");
            else
                std::printf("ok %lld %lld\n", r.score, r.coins);
        }
        // Output to a pipe is buffered in full, so without this flush the reply would stay here
        // until the server's deadline passed.
        std::fflush(stdout);
    }
}

}  // namespace td::server
