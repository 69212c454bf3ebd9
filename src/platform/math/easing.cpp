/*
 * Maps progress to eased progress and converts between curves and their names. The names are
 * looked up by enum value, so the name table must keep the order of the enum.
 */
#include "platform/math/easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {
namespace {
constexpr const auto& kNames = EnumNames<Ease>::names;
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas with the same steepness, each shifted so that it meets its neighbour at 1. At t =
// 2 / d the second has u = 0.5 / d, giving 0.25 + 0.75 = 1.
float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        const float u = t - 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return n * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return n * u * u + 0.984375f;
}
}  // namespace

float ease(Ease curve, float t) {
    // Callers may overshoot the end; the result then stays at the curve's end value.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::EaseInQuad:
            return t * t;
        case Ease::EaseOutQuad:
            return t * (2 - t);
        case Ease::EaseInOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::EaseInCubic:
            return t * t * t;
        case Ease::EaseOutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::EaseInOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::EaseInSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOutSine:
            return std::sin(t * kPi / 2);
        case Ease::EaseInOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::EaseInExpo:
            // The power alone gives 2^-10, about 0.001, at t = 0, so the end is set exactly.
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::EaseOutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::EaseOutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            // Passes 1 before settling: t = 0.5 gives about 1.09.
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        case Ease::EaseOutBounce:
            return bounceOut(t);
    }
    return t;
}

// The match is exact, including case.
std::optional<Ease> easeFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

const char* easeName(Ease curve) {
    return kNames[static_cast<size_t>(curve)];
}

}  // namespace engine
