// A first-in first-out queue over one buffer that it reuses: pushing at the
// back and popping at the front allocate nothing once the buffer has held
// the most the queue ever holds at once (a std::deque frees and allocates a
// block each time its ends cross one). For per-frame trails such as the
// chaser's memory of the runner's last positions.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace td {

template <class T>
class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    void clear() { head_ = count_ = 0; }

    void push_back(T value) {
        if (count_ == buffer_.size()) Grow();
        buffer_[(head_ + count_) % buffer_.size()] = std::move(value);
        ++count_;
    }
    // Only when not empty.
    const T& front() const { return buffer_[head_]; }
    void pop_front() {
        head_ = (head_ + 1) % buffer_.size();
        --count_;
    }
    const T& operator[](size_t i) const { return buffer_[(head_ + i) % buffer_.size()]; }

    class const_iterator {
    public:
        const_iterator(const RingQueue* q, size_t i) : q_(q), i_(i) {}
        const T& operator*() const { return (*q_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const RingQueue* q_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    // Doubles the buffer, laying the queue out from its start again.
    void Grow() {
        std::vector<T> bigger(buffer_.empty() ? 16 : buffer_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(buffer_[(head_ + i) % buffer_.size()]);
        buffer_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> buffer_;
    size_t head_ = 0, count_ = 0;
};

}  // namespace td
