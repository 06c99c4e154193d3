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
    // the next batch at once: on the network thread a post came from (the
    // number it was posted with), in the server.
    using AnswerOn = std::function<void(int, std::function<void()>)>;

    // Without answerOn a batch's posts are answered on the writer thread.
    ScoreWriter(ServerStore& store, BoardCache* cache, int writers, size_t maxBatch, AnswerOn answerOn = {});
    // Stores what is queued, answers it, then stops.
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    // from: where the answer is wanted (handed to answerOn), -1 anywhere.
    void Post(ScorePost post, Done done, int from = -1);

    // Batches committed so far (for tests and the log).
    long Batches() const;
    // Posts stored so far, and the seconds spent storing them.
    long Stored() const;
    double StoringSeconds() const;

private:
    void Run();

    ServerStore& store_;
    BoardCache* cache_;
    size_t maxBatch_;
    AnswerOn answerOn_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    struct Waiting {
        ScorePost post;
        Done done;
        int from;
    };
    std::deque<Waiting> queue_;
    bool stopping_ = false;
    int idle_ = 0;  // writers waiting for posts
    long batches_ = 0;
    long stored_ = 0;
    double storing_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace td::server
