/*
 * The signal handler only sets a flag, which beforeStep reads between frames; the screenshot is
 * taken in afterStep, once the frame has been drawn.
 */
#include "platform/runner/drivers.h"

#include <csignal>

namespace engine {
namespace {

// A type a signal handler may write.
volatile std::sig_atomic_t stopAsked = 0;

void askToStop(int) {
    stopAsked = 1;
}

}  // namespace

StopSignal::StopSignal() {
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
}

bool StopSignal::beforeStep(Runner&, double) {
    return !stopAsked;
}

bool ScreenshotAt::afterStep(Runner& runner) {
    if (runner.frameCount() != frame_) return true;
    if (runner.picture(file_) == Runner::Picture::Saved) return true;
    runner.fail(1);
    return false;
}

}  // namespace engine
