#include "platform/core/clock.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

// Times that are whole multiples of a step can come out a hair short after many additions; a
// wait or step that is due within this much counts as due.
constexpr double kTimeEpsilon = 1e-7;

void Clock::setTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::warning("time scale must be 0 or more; using 0");
        scale = 0.0f;
    }
    timeScale_ = scale;
}

void Clock::beginFrame(double unscaledDelta) {
    const double real = std::clamp(unscaledDelta, 0.0, double(kMaximumDeltaTime));
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(real);
    unscaledTime_ += real;
    const double scale = held_ ? 0.0 : timeScale_;
    deltaTime_ = static_cast<float>(real * scale);
    time_ += real * scale;
}

bool Clock::beginFixedStep() {
    if (fixedTime_ + kFixedDeltaTime > time_ + kTimeEpsilon) return false;
    fixedTime_ += kFixedDeltaTime;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
