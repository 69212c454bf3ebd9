#pragma once
// The automatic 3D resolution: lowered while frames come slower than the display's rate, raised
// again when they keep up, so a phone with a dense screen (pixel ratio 3 draws nine times the
// pixels of ratio 1) holds its frame rate instead of its resolution.
//
// It reads the frame's wall time (the time from one frame's start to the next), which is what a
// player sees and what a GPU that falls behind stretches, in the browser as on the desktop, and
// takes no figure from the GPU itself, so nothing in the frame waits for it. Under vsync a frame
// never comes faster than the display's rate, so headroom cannot be read off the frame time: a
// scale held without a late frame for a while is tried one step higher, and a step up that turns
// out too dear is taken back with twice the wait before the next try (so it does not oscillate).
//
// The decisions go by the median of the frames since the last change (one hitch is no trend),
// only after enough of them to judge.
#include <vector>

namespace engine {

class AutoScale {
public:
    // The steps, from full resolution down; the last is as low as the automatic mode goes.
    static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f, 0.42f, 0.35f};

    struct Tuning {
        double budgetMs = 1000.0 / 60.0;  // the display's frame period
        double slowFactor = 1.2;          // frames beyond budget * this are late
        double fastFactor = 0.7;          // frames within budget * this have room to spare
        int judgeFrames = 30;             // frames at a step before its median counts
        int holdFrames = 240;             // frames on time at a step before trying the next one up
        int maxHoldFrames = 3840;         // the longest wait after steps up that failed
    };

    AutoScale() : AutoScale(Tuning{}) {}
    explicit AutoScale(Tuning tuning);

    // One frame's wall time; returns the scale to draw the next frame at.
    float frame(double frameMs);
    float scale() const { return kSteps[step_]; }
    void setBudget(double budgetMs) { tuning_.budgetMs = budgetMs; }
    // Back to full resolution, the history forgotten (a new scene, the mode switched on again).
    void reset();

private:
    void moveTo(int step);
    Tuning tuning_;
    int step_ = 0;
    std::vector<double> since_;  // the frame times at this step
    int onTime_ = 0;             // frames in a row at this step judged on time
    int hold_ = 0;               // the wait before the next step up
    bool probing_ = false;       // this step is a try from the one below
};

}  // namespace engine
