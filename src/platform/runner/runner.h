#pragma once
// The one frame loop: every program that runs the game steps its frames here, whatever the mode
// (a window, offscreen for a screenshot, headless paced to real time, headless as fast as it goes
// on a fixed frame time, a scenario's frames, the bot playing). What differs between the modes is
// the surface (a window or none), the timing, and the drivers: the things that act around each
// frame (the bot's hands, the session recorder, a screenshot at a given frame, a stop signal).
//
// One frame, in order (docs/frame-order.md, The runner):
//   1. the run is over when the frame limit is reached or the game quit (after the window's
//   events);
//   2. a window out of the player's sight waits for its return and no frame runs;
//   3. each driver's beforeStep, in the order added (any may end the run here, unstepped);
//   4. the engine steps by the frame's delta;
//   5. the window draws the frame, then each driver's afterStep (a screenshot reads the frame
//      drawn), then the window shows it.
// At the end, once: each driver's finish (their exit codes, the worst kept), the engine shuts
// down, and one log line closes the run.
//
// In the browser run() never returns (the page owns the loop): the Runner, its engine and its
// drivers must live on the heap, not on the stack of the function that calls run().
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/frame_loop.h"
#include "platform/window/window.h"

namespace engine {

class Engine;
class Runner;

// Acts around each frame the runner steps. Drivers are called in the order they were added.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before the frame steps by `dt`, after the window's events; false ends the run before it.
    virtual bool beforeStep(Runner&, double /*dt*/) { return true; }
    // After the frame stepped and (with a window) was drawn, before it is shown; false ends the
    // run after it.
    virtual bool afterStep(Runner&) { return true; }
    // Once when the run ends, before the engine shuts down; the run's exit code as far as this
    // driver goes (0: nothing went wrong).
    virtual int finish(Runner&) { return 0; }
};

struct RunOptions {
    enum class Timing {
        Fixed,  // every frame `frameTime` long, stepped as fast as the machine goes
        Paced,  // every frame `frameTime` long, stepped at real time
        Wall,   // every frame as long as it really was (a window a person plays in)
    };
    Timing timing = Timing::Fixed;
    double frameTime = 1.0 / 60.0;
    std::optional<long> frames;  // the run ends after this many frames; none: when told
};

class Runner {
public:
    Runner(Engine& engine, RunOptions options = {});
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Draws every frame into a window (or an offscreen surface) from now on, with the mixer's
    // sound when it is a real window. False, with a log line, when none could be opened.
    bool openWindow(const WindowOptions& options);
    Window* window() { return window_.get(); }

    // Not owned; each must outlive the run.
    void add(FrameDriver& driver) { drivers_.push_back(&driver); }

    // Runs frames until the run is over, then finish(); returns its exit code. In the browser
    // this never returns: the page runs the frames and the end.
    int run();
    // Steps frames until `count` were stepped or the run is over (a scenario's frames); returns
    // how many were.
    long steps(long count);
    // One frame as described above.
    FrameResult frame();
    // Ends the run (see above) once; returns the exit code.
    int finish();

    // Draws the frame as it stands and writes it as a PNG: into the window when there is one,
    // otherwise offscreen at the screen's size (opened the first time it is asked for).
    enum class Picture { Saved, NoDrawing, NotWritten };
    Picture picture(const std::string& file);

    // A driver that fails records its exit code here (the worst is kept) and usually ends the run.
    void fail(int code);
    int exitCode() const { return code_; }

    Engine& engine() { return engine_; }
    long frameCount() const { return frame_; }  // frames stepped so far
    double frameTime() const { return options_.frameTime; }
    void setFrameTime(double seconds) { options_.frameTime = seconds; }

private:
    double delta();
    void draw(double dt);

    using Clock = std::chrono::steady_clock;
    Engine& engine_;
    RunOptions options_;
    std::vector<FrameDriver*> drivers_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Window> pictures_;  // offscreen, for pictures of a run without a window
    bool sound_ = false;                // the window opened the mixer's output
    bool fresh_ = false;                // the window holds this frame, drawn and not yet shown
    bool stopped_ = false;              // a driver ended the run
    bool finished_ = false;
    long frame_ = 0;
    int code_ = 0;
    Clock::time_point last_;    // the start of the last frame (Wall)
    Clock::time_point next_;    // when the next frame is due (Paced)
    double renderTotal_ = 0.0;  // ms of drawing over the frames drawn
    long rendered_ = 0;
};

}  // namespace engine
