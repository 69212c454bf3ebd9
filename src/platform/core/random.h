#pragma once
// Seedable random numbers with results that are the same on every platform and compiler (the
// standard distributions are not), so a seeded scenario replays exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    // The golden-ratio step of SplitMix64: spreads nearby seeds far apart.
    static constexpr uint64_t kSeedMix = 0x9E3779B97F4A7C15ull;
    // The seed of stream `n` drawn from one seed: the ad networks, the bot's hands, each their own
    // numbers from the run's one seed.
    static constexpr uint64_t stream(uint64_t seed, uint64_t n) { return seed * kSeedMix + n + 1; }

    explicit Random(uint64_t seed = kSeedMix) { setSeed(seed); }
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
