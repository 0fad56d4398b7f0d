// random.hpp: the game's own seeded random generator, the same on every machine.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>

namespace tess {

// xoshiro256** seeded through splitmix64; no library distributions, so a seed
// gives the same numbers with every compiler.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        for (auto& s : s_) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }
    uint64_t next() {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Uniform real in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform real in [0, n).
    double random(double n) { return unit() * n; }
    double range(double a, double b) { return a + unit() * (b - a); }
    // Uniform whole number from a to b, both included.
    int irange(int a, int b) {
        if (b < a) std::swap(a, b);
        return a + int(next() % uint64_t(b - a + 1));
    }
    bool chance(double p) { return unit() < p; }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4]{};
};

}  // namespace tess
