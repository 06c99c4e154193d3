/*
 * Produces repeatable random numbers and rounds floats the same way whatever the FPU mode. A seed
 * is expanded into four state words, and the integer and float draws are all built on one 32-bit
 * step. The static front end forwards to the current engine's generator, or to a file-local one
 * when no engine is current.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <limits>

#include "engine/loop/Engine.h"

namespace td {

namespace {
// Advances x in place, so repeated calls on one seed give different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
Rng gFallback{1};
}  // namespace

void Rng::Seed(uint64_t seed) {
    // SplitMix is one-to-one, so the four words differ and cannot all be zero, a state xoshiro
    // would never leave. Seed 0 therefore works.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256** (Blackman and Vigna).
uint32_t Rng::NextU32() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return static_cast<uint32_t>(result >> 32);
}

int Rng::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, because hi - lo can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Lemire's multiply-shift with rejection: unbiased.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of low values to reject. With span 3 it is 1, so only
        // low == 0 draws again.
        uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

// Dividing by 2^32 - 1 makes the largest draw exactly 1.
float Rng::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float Rng::Range(float lo, float hi) {
    float t = Value();
    float v = lo + (hi - lo) * t;
    // Keep inside the bounds whatever the rounding.
    float mn = lo < hi ? lo : hi, mx = lo < hi ? hi : lo;
    return v < mn ? mn : (v > mx ? mx : v);
}

Rng& Random::Generator() {
    Engine* e = Engine::Current();
    return e ? e->random() : gFallback;
}
int Random::Range(int lo, int hi) { return Generator().Range(lo, hi); }
float Random::Range(float lo, float hi) { return Generator().Range(lo, hi); }
float Random::value() { return Generator().Value(); }
void Random::InitState(uint64_t seed) { Generator().Seed(seed); }

float Round(float v) {
    // Explicit half-to-even, independent of the FPU rounding mode.
    float f = std::floor(v);
    float diff = v - f;
    if (diff > 0.5f) return f + 1;
    if (diff < 0.5f) return f;
    // 2.5 has f = 2, even, and stays 2; -2.5 has f = -3, odd, and gives -2.
    return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

int RoundToInt(float v) {
    float r = Round(v);
    if (!(r == r)) return 0;
    // As a float this constant is 2^31, so values too big for the cast below stop here.
    if (r >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace td
