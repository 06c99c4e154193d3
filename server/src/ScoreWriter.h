// Group commit of score posts: posts wait in one queue, and each writer
// thread takes everything waiting (up to a batch's size) and stores it in
// one transaction. A post is answered only once its batch is committed and
// the boards in memory show it, so "Done" never means less than stored.
// While one batch commits, the next one gathers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ServerStore.h"

namespace td::server {

class BoardCache;

class ScoreWriter {
public:
    // done(true) once stored, done(false) when the batch failed.
    using Done = std::function<void(bool)>;
    // Runs a batch's answers somewhere else, so that the writer goes on to
    // the next batch at once (the network threads, in the server).
    using AnswerOn = std::function<void(std::function<void()>)>;

    // Without answerOn a batch's posts are answered on the writer thread.
    ScoreWriter(ServerStore& store, BoardCache* cache, int writers, size_t maxBatch, AnswerOn answerOn = {});
    // Stores what is queued, answers it, then stops.
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    void Post(ScorePost post, Done done);

    // Batches committed so far (for tests and the log).
    long Batches() const;

private:
    void Run();

    ServerStore& store_;
    BoardCache* cache_;
    size_t maxBatch_;
    AnswerOn answerOn_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<ScorePost, Done>> queue_;
    bool stopping_ = false;
    int idle_ = 0;  // writers waiting for posts
    long batches_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace td::server
