#pragma once
// Runs the game's frames. On the desktop a plain loop; in the browser the page owns the loop and
// each frame is one animation frame that returns to it, so the caller's code after the loop cannot
// run there: whatever must happen at the end goes into `finished`.
#include <functional>

namespace engine {

enum class FrameResult {
    Drawn,    // a frame was stepped and drawn
    Stepped,  // a frame was stepped with nothing to draw it on (headless)
    Idle,     // nothing ran (paused in the background)
    Done,     // the run is over
};

// Calls `frame` until it returns Done, then `finished` once. In the browser this never returns to
// its caller (the page keeps the stack of the caller alive for the frames).
void runFrames(std::function<FrameResult()> frame, std::function<void()> finished);

// Mean wall time of the drawn frames so far (step, drawing and presenting), in milliseconds, and
// how many they were.
struct FrameCost {
    long frames = 0;
    double meanMs = 0.0;
};
FrameCost frameCost();

}  // namespace engine
