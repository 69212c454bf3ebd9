#pragma once
// The drivers every program may add to its runner: a stop asked from outside (Ctrl+C, or SIGTERM
// from a tool such as tools/soak) and a screenshot of a given frame.
#include <string>

#include "platform/runner/runner.h"

namespace engine {

// Ends the run between frames, as if the game had quit, once SIGINT or SIGTERM arrives: the
// drivers finish (the bot reports, the recording is closed), progress is saved and the program
// exits normally. It takes the two signals from the moment it is made; a window leaves them to
// its own quit event instead.
class StopSignal : public FrameDriver {
public:
    StopSignal();
    bool beforeStep(Runner&, double) override;
};

// Writes the frame `frame` (counted from 1) as drawn into the PNG `file`, and ends the run with
// exit code 1 when it cannot.
class ScreenshotAt : public FrameDriver {
public:
    ScreenshotAt(long frame, std::string file) : frame_(frame), file_(std::move(file)) {}
    bool afterStep(Runner& runner) override;

private:
    long frame_;
    std::string file_;
};

}  // namespace engine
