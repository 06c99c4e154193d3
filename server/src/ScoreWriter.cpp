#include "ScoreWriter.h"

#include "BoardCache.h"

namespace td::server {

ScoreWriter::ScoreWriter(ServerStore& store, BoardCache* cache, int writers, size_t maxBatch)
    : store_(store), cache_(cache), maxBatch_(maxBatch < 1 ? 1 : maxBatch) {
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
        for (Done& d : answers) d(ok);
    }
}

}  // namespace td::server
