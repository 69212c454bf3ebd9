/*
 * Turns one 64-bit seed into a repeatable number stream: the seed is expanded into four state
 * words, and both range forms and value() draw from next(), so each draw shifts what later calls
 * return.
 */
#include "platform/core/random.h"

namespace engine {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += Random::kSeedMix);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // splitmix advances x on each pass, so the four words differ and cannot all be zero, a state
    // next() would never leave.
    for (uint64_t& s : state_) s = splitmix(x);
}

// xoshiro256**
uint64_t Random::next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow int.
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(int64_t(min) + int64_t(r % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly; all ones gives exactly 1.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine
