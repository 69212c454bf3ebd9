#include "platform/render/render_scale.h"

#include <algorithm>
#include <iterator>

namespace engine {

AutoScale::AutoScale(Tuning tuning) : tuning_(tuning), hold_(tuning.holdFrames) {}

void AutoScale::reset() {
    step_ = 0;
    since_.clear();
    onTime_ = 0;
    hold_ = tuning_.holdFrames;
    probing_ = false;
}

void AutoScale::moveTo(int step) {
    step_ = step;
    since_.clear();
    onTime_ = 0;
}

float AutoScale::frame(double frameMs) {
    // A window of the last frames at this step: the oldest dropped past twice the judging span,
    // so a long stay still follows what happens now.
    since_.push_back(frameMs);
    if (int(since_.size()) > 2 * tuning_.judgeFrames) since_.erase(since_.begin());
    if (int(since_.size()) < tuning_.judgeFrames) return scale();

    std::vector<double> sorted = since_;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const int lowest = int(std::size(kSteps)) - 1;

    if (median > tuning_.budgetMs * tuning_.slowFactor) {
        if (probing_) {
            // The step up was too dear: back down, and wait longer before the next try.
            hold_ = std::min(hold_ * 2, tuning_.maxHoldFrames);
            probing_ = false;
        }
        if (step_ < lowest) moveTo(step_ + 1);
        return scale();
    }
    if (probing_ && int(since_.size()) >= tuning_.judgeFrames) {
        // The try held: it is the new step, and the wait goes back to its start.
        probing_ = false;
        hold_ = tuning_.holdFrames;
    }
    if (step_ == 0) return scale();
    // Room to spare shows without vsync (or on a faster display) and counts at once, unless a try
    // from here failed lately; otherwise a step held on time long enough is tried one higher.
    ++onTime_;
    const bool roomy =
        median < tuning_.budgetMs * tuning_.fastFactor && hold_ == tuning_.holdFrames;
    if (roomy || onTime_ >= hold_) {
        moveTo(step_ - 1);
        probing_ = true;
    }
    return scale();
}

}  // namespace engine
