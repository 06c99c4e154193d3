/*
 * Stores score posts in batches on writer threads and reports each result through the callback
 * posted with it. Post queues a post under mutex_; Run, the loop of every writer thread, takes up
 * to maxBatch_ of them, stores them with the lock released, brings the cache up to date when there
 * is one, and only then answers. The destructor sets stopping_ and joins the threads, which first
 * empty the queue, so the store, the cache and whatever answerOn reaches must outlive this object.
 */
#include "ScoreWriter.h"

#include <algorithm>
#include <chrono>

#include "BoardCache.h"

namespace td::server {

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

void ScoreWriter::Post(ScorePost post, Done done, int from) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(post), std::move(done), from});
        // Writers busy with a batch find the post when they come back.
        wake = idle_ > 0;
    }
    if (wake) wake_.notify_one();
}

long ScoreWriter::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

long ScoreWriter::Stored() const {
    std::lock_guard lock(mutex_);
    return stored_;
}

double ScoreWriter::StoringSeconds() const {
    std::lock_guard lock(mutex_);
    return storing_;
}

void ScoreWriter::Run() {
    std::vector<ScorePost> posts;
    std::vector<std::pair<int, Done>> answers;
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
                posts.push_back(std::move(queue_.front().post));
                answers.emplace_back(queue_.front().from, std::move(queue_.front().done));
                queue_.pop_front();
            }
            // More waiting: another writer may take it meanwhile.
            if (!queue_.empty()) wake_.notify_one();
        }
        const auto start = std::chrono::steady_clock::now();
        // Runs without mutex_, so posts keep queueing and other writers can gather their own
        // batches during the transaction. Rows are asked for only when a cache will use them.
        bool ok = store_.PostScores(posts, cache_ ? &rows : nullptr);
        if (ok && cache_) cache_->Apply(rows);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        {
            std::lock_guard lock(mutex_);
            if (ok) {
                ++batches_;
                stored_ += static_cast<long>(posts.size());
            }
            // Time spent on failed batches counts here too, though batches_ and stored_ leave them
            // out.
            storing_ += took.count();
        }
        if (!answerOn_) {
            for (auto& a : answers) a.second(ok);
            continue;
        }
        // One job for each network thread the batch's posts came from: it
        // answers all of them there, on the threads that write the replies,
        // and the writer goes on without waiting for that.
        std::stable_sort(answers.begin(), answers.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Answers wanted on threads 2, 0, 2 are now ordered 0, 2, 2 and become two jobs, the
        // second with both of thread 2's answers in the order their posts were taken.
        for (size_t at = 0; at < answers.size();) {
            size_t end = at;
            while (end < answers.size() && answers[end].first == answers[at].first) ++end;
            std::vector<Done> part;
            part.reserve(end - at);
            for (size_t i = at; i < end; ++i) part.push_back(std::move(answers[i].second));
            answerOn_(answers[at].first, [part = std::move(part), ok]() mutable {
                for (Done& d : part) d(ok);
            });
            at = end;
        }
    }
}

}  // namespace td::server
