// Token buckets keyed by client address or device: each key may spend up to
// `burst` requests at once and earns `rate` more per second. The table of
// keys is bounded, so a flood of made-up device identifiers cannot grow it
// without end.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace td::server {

struct RateLimit {
    double rate = 0;   // requests per second; 0 = no limit
    double burst = 0;  // bucket size
    bool Enabled() const { return rate > 0; }
};

// "RATE" or "RATE/BURST" (burst defaults to 5 seconds' worth, at least 1);
// "0" or "off" switch the limit off. False on a malformed text.
bool ParseRateLimit(const std::string& text, RateLimit* out);

class RateLimiter {
public:
    // The longest Retry-After handed out, in seconds.
    static constexpr int kMaxRetryAfter = 86400;

    RateLimiter(RateLimit limit, size_t maxKeys = 100000) : limit_(limit), maxKeys_(maxKeys) {}

    // Takes one token from key's bucket; false when it is empty. When false,
    // *retryAfter is the whole seconds until a token is back.
    bool Allow(const std::string& key, double nowSeconds, int* retryAfter = nullptr);

    size_t KeyCount() const;

private:
    struct Bucket {
        double tokens;
        double last;
    };
    void Sweep(double now);

    RateLimit limit_;
    size_t maxKeys_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace td::server
