// The game's one seeded random generator.
//
// Rules the game relies on: integer ranges include the lower bound and
// exclude the upper (the lower bound when both are equal); float ranges
// include both bounds. Same seed, same calls: same numbers, on every machine.
#pragma once

#include <cstdint>

namespace td {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // [lo, hi) ; lo when hi <= lo.
    int Range(int lo, int hi);
    // [lo, hi] inclusive, either order.
    float Range(float lo, float hi);
    float Value();  // [0, 1] inclusive
    uint64_t State() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }

private:
    uint64_t s_[4] = {};
};

// The engine's generator, for game code: Random::Range(0, 3).
class Random {
public:
    static int Range(int lo, int hi);
    static float Range(float lo, float hi);
    static float value();
    static void InitState(uint64_t seed);
    static Rng& Generator();
};

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float Round(float v);

}  // namespace td
