#pragma once
// Seedable random numbers with results that are the same on every platform and compiler (the
// standard distributions are not), so a seeded scenario replays exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // Integer in [min, max): max excluded; returns min when the range is empty.
    int range(int min, int max);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    float value();  // [0, 1]

private:
    uint64_t next();
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
};

}  // namespace engine
