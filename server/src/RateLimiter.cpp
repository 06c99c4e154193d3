#include "RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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
    if (retryAfter) {
        // A tiny operator rate (1e-300 a second) makes this huge or infinite;
        // nobody needs to be told to come back in more than a day.
        double wait = std::ceil((1 - b.tokens) / limit_.rate);
        *retryAfter = !(wait < kMaxRetryAfter) ? kMaxRetryAfter : std::max(1, static_cast<int>(wait));
    }
    return false;
}

// Buckets that have filled up again carry no memory of anything and go
// first. If the table is still full (a flood of new keys), the quarter of
// the buckets holding the most tokens goes: those are the flood's fresh
// keys, while a key that was slowed down (an empty bucket) is kept, so a
// flood can never set a throttled address or device free.
void RateLimiter::Sweep(double now) {
    auto tokensNow = [&](const Bucket& b) { return b.tokens + std::max(0.0, now - b.last) * limit_.rate; };
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (tokensNow(it->second) >= limit_.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
    if (buckets_.size() < maxKeys_) return;
    using Entry = std::pair<double, std::unordered_map<std::string, Bucket>::iterator>;
    std::vector<Entry> all;
    all.reserve(buckets_.size());
    for (auto it = buckets_.begin(); it != buckets_.end(); ++it) all.emplace_back(tokensNow(it->second), it);
    size_t drop = std::max<size_t>(1, all.size() / 4);
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(drop - 1), all.end(),
                     [](const Entry& a, const Entry& b) { return a.first > b.first; });
    for (size_t i = 0; i < drop; ++i) buckets_.erase(all[i].second);
}

size_t RateLimiter::KeyCount() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace td::server
