#include "RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace td::server {

bool ParseRateLimit(const std::string& text, RateLimit* out) {
    if (text == "0" || text == "off") {
        *out = RateLimit{};
        return true;
    }
    char* end = nullptr;
    double rate = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(rate > 0) || !std::isfinite(rate)) return false;
    double burst = std::max(1.0, std::ceil(rate * 5));
    if (*end == '/') {
        const char* b = end + 1;
        burst = std::strtod(b, &end);
        if (end == b || !(burst >= 1) || !std::isfinite(burst)) return false;
    }
    if (*end != 0) return false;
    *out = RateLimit{rate, burst};
    return true;
}

bool RateLimiter::Allow(const std::string& key, double now, int* retryAfter) {
    if (!limit_.Enabled()) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) Sweep(now);
        it = buckets_.emplace(key, Bucket{limit_.burst, now}).first;
    }
    Bucket& b = it->second;
    if (now > b.last) {
        b.tokens = std::min(limit_.burst, b.tokens + (now - b.last) * limit_.rate);
        b.last = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    if (retryAfter) *retryAfter = std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / limit_.rate)));
    return false;
}

// Buckets that have filled up again carry no memory of anything and go
// first. If the table is still full (a flood of new keys), it is emptied:
// the flood's own senders are still held back by their address's bucket.
void RateLimiter::Sweep(double now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const Bucket& b = it->second;
        if (b.tokens + (now - b.last) * limit_.rate >= limit_.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
    if (buckets_.size() >= maxKeys_) buckets_.clear();
}

size_t RateLimiter::KeyCount() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace td::server
