// Replays of recorded runs, for proving scores. The game's core keeps one
// shared record per process, so each replay runs in a worker process of its
// own (this program started again in its worker mode), a few at a time: a
// bounded pool of workers with a bounded queue in front. A worker that
// crashes or takes too long is killed and started afresh; its run is
// reported as not replayable, never as proved.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace td::server {

struct ReplayOutcome {
    bool replayed = false;
    std::string error;  // why not, when !replayed
    int64_t score = 0, coins = 0;
};

class ReplayVerifier {
public:
    // worker: the program to start with "--replay-worker" (this server).
    ReplayVerifier(std::string worker, int workers, size_t queueLimit, double timeoutSeconds);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // Queues a replay of run `run` (0-based) of a recording; done is called
    // once, on a pool thread. False (done not called) when the queue is full.
    bool Submit(std::string recording, size_t run, std::function<void(ReplayOutcome)> done);

private:
    struct Job {
        std::string recording;
        size_t run;
        std::function<void(ReplayOutcome)> done;
    };
    struct Child;
    void Loop();
    ReplayOutcome Replay(Child& child, const Job& job);

    std::string worker_;
    size_t queueLimit_;
    double timeoutSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The worker's side: reads replay requests on standard input, answers each
// on standard output, until its input ends. Returns the exit status.
int RunReplayWorker();

}  // namespace td::server
