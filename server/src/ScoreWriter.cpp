#include "ScoreWriter.h"

#include <algorithm>
#include <iterator>

#include "BoardCache.h"

namespace td::server {

namespace {
// Answers handed on in groups of this many, so that several network threads
// share a large batch.
constexpr size_t kAnswersPerJob = 16;
}  // namespace

ScoreWriter::ScoreWriter(ServerStore& store, BoardCache* cache, int writers, size_t maxBatch, AnswerOn answerOn)
    : store_(store), cache_(cache), maxBatch_(maxBatch < 1 ? 1 : maxBatch), answerOn_(std::move(answerOn)) {
    for (int i = 0; i < std::max(1, writers); ++i) threads_.emplace_back([this] { Run(); });
}

ScoreWriter::~ScoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void ScoreWriter::Post(ScorePost post, Done done) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(post), std::move(done));
        // Writers busy with a batch find the post when they come back.
        wake = idle_ > 0;
    }
    if (wake) wake_.notify_one();
}

long ScoreWriter::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

void ScoreWriter::Run() {
    std::vector<ScorePost> posts;
    std::vector<Done> answers;
    std::vector<ScoreRow> rows;
    while (true) {
        posts.clear();
        answers.clear();
        rows.clear();
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (queue_.empty()) return;  // stopping, and nothing left
            while (!queue_.empty() && posts.size() < maxBatch_) {
                posts.push_back(std::move(queue_.front().first));
                answers.push_back(std::move(queue_.front().second));
                queue_.pop_front();
            }
            // More waiting: another writer may take it meanwhile.
            if (!queue_.empty()) wake_.notify_one();
        }
        bool ok = store_.PostScores(posts, cache_ ? &rows : nullptr);
        if (ok && cache_) cache_->Apply(rows);
        {
            std::lock_guard lock(mutex_);
            if (ok) ++batches_;
        }
        if (!answerOn_) {
            for (Done& d : answers) d(ok);
            continue;
        }
        // Each answer wakes its connection's thread; the writer does not
        // wait for that.
        for (size_t at = 0; at < answers.size(); at += kAnswersPerJob) {
            std::vector<Done> part(
                std::make_move_iterator(answers.begin() + static_cast<std::ptrdiff_t>(at)),
                std::make_move_iterator(answers.begin() +
                                        static_cast<std::ptrdiff_t>(std::min(answers.size(), at + kAnswersPerJob))));
            answerOn_([part = std::move(part), ok]() mutable {
                for (Done& d : part) d(ok);
            });
        }
    }
}

}  // namespace td::server
