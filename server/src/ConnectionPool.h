// A fixed set of database connections shared by the request threads: a
// request borrows one for its statement and hands it back.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace td::server {

// Hands idle connections to threads and blocks a borrower while there are none. all_ owns each
// connection for the pool's lifetime, while free_ lists the idle ones by raw pointer. Borrow takes
// a pointer out, and the Lease it returns gives it back on destruction, so the pool must outlive
// its leases.
template <typename Conn>
class ConnectionPool {
public:
    void Add(std::unique_ptr<Conn> c) {
        std::lock_guard lock(mutex_);
        all_.push_back(std::move(c));
        free_.push_back(all_.back().get());
    }
    size_t Size() const { return all_.size(); }

    class Lease {
    public:
        Lease(ConnectionPool* pool, Conn* c) : pool_(pool), conn_(c) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_->Release(conn_); }
        Conn* operator->() const { return conn_; }
        Conn& operator*() const { return *conn_; }

    private:
        ConnectionPool* pool_;
        Conn* conn_;
    };

    Lease Borrow() {
        std::unique_lock lock(mutex_);
        // The predicate is checked again after each wake-up, so back() is not reached with an
        // empty list.
        ready_.wait(lock, [&] { return !free_.empty(); });
        Conn* c = free_.back();
        free_.pop_back();
        return Lease(this, c);
    }

private:
    void Release(Conn* c) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(c);
        }
        // The lock is already released here, so the woken thread need not wait for it.
        ready_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Conn>> all_;
    std::vector<Conn*> free_;
};

}  // namespace td::server
