#pragma once
// The game clock. Game time advances by the frame's real delta times the time scale; the fixed
// step runs on game time in steps of 0.02 s, so no fixed step runs while the time scale is 0.
#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as at most this

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    // Held, game time stands still whatever the time scale says (a full-screen ad over the game,
    // as a phone's system does to an app it covers); the game's own time scale is kept, so the
    // game goes on where it was when the hold ends.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }

    // Scaled delta of this frame; inside a fixed step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void beginFrame(double unscaledDelta);
    // True while another fixed step is due this frame; advances fixed time by one step.
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool held_ = false;
};

}  // namespace engine
