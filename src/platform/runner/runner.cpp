/*
 * Steps the engine one frame at a time and wraps each step in the window's work and the drivers'
 * calls. run() and steps() both go through frame(), whose result tells them whether a frame was
 * stepped, the window was paused, or the run is over. Drivers may call back into picture() and
 * fail() meanwhile; fresh_ tells picture() whether the window's image can still be read. finish()
 * closes the run once, with the drivers going before the engine's shutdown.
 */
#include "platform/runner/runner.h"

#include <algorithm>
#include <thread>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"

namespace engine {

// next_ can copy last_ because last_ is declared before it in the class.
Runner::Runner(Engine& engine, RunOptions options)
    : engine_(engine), options_(options), last_(Clock::now()), next_(last_) {}

Runner::~Runner() = default;

bool Runner::openWindow(const WindowOptions& options) {
    auto window = std::make_unique<Window>();
    // window_ is set only after a successful open, so a failure leaves the runner as it was.
    if (!window->open(options, engine_.runtime())) return false;
    window_ = std::move(window);
    if (!options.offscreen) {
        engine_.setAudioOutput(openMixerOutput());
        sound_ = true;
    }
    // Time spent opening the window must not count in the first Wall delta.
    last_ = Clock::now();
    return true;
}

int Runner::run() {
    // On the desktop a plain loop; in the browser each frame is one of the page's animation
    // frames and finish() runs when the last one is over.
    runFrames([this] { return frame(); }, [this] { finish(); });
    return code_;
}

long Runner::steps(long count) {
    long stepped = 0;
    while (stepped < count) {
        const FrameResult result = frame();
        if (result == FrameResult::Done) break;
        // A wait in a paused window is not a stepped frame, so the loop goes round again for it.
        if (result != FrameResult::Idle) ++stepped;
    }
    return stepped;
}

double Runner::delta() {
    const Clock::time_point now = Clock::now();
    const double wall = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return options_.timing == RunOptions::Timing::Wall ? wall : options_.frameTime;
}

FrameResult Runner::frame() {
    if (stopped_ || finished_) return FrameResult::Done;
    if (options_.frames && frame_ >= *options_.frames) return FrameResult::Done;
    if (window_) window_->pumpEvents(engine_.runtime());
    if (engine_.application().quitRequested()) return FrameResult::Done;
    if (window_ && window_->paused()) {
        window_->waitWhilePaused(engine_.runtime());
        last_ = Clock::now();  // the time away is no frame's delta
        return FrameResult::Idle;
    }
    if (options_.timing == RunOptions::Timing::Paced && frame_ > 0) {
        // Due times add up from the runner's creation instead of from now, so a late frame
        // shortens the next sleep and the pace does not drift.
        next_ += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options_.frameTime));
        std::this_thread::sleep_until(next_);
    }
    const double dt = delta();
    for (FrameDriver* driver : drivers_) {
        if (!driver->beforeStep(*this, dt)) {
            stopped_ = true;
            return FrameResult::Done;
        }
    }
    engine_.step(dt);
    // Counted before afterStep, so a driver sees the first frame as number 1.
    ++frame_;
    fresh_ = false;
    if (window_) draw(dt);
    for (FrameDriver* driver : drivers_) {
        if (!driver->afterStep(*this)) {
            stopped_ = true;
            return FrameResult::Done;
        }
    }
    if (!window_) return FrameResult::Stepped;
    window_->present();
    fresh_ = false;
    return FrameResult::Drawn;
}

void Runner::draw(double dt) {
    window_->render(engine_.runtime(), static_cast<float>(dt * 1000.0));
    renderTotal_ += window_->renderMs();
    ++rendered_;
    fresh_ = true;
}

Runner::Picture Runner::picture(const std::string& file) {
    Window* surface = window_.get();
    if (!surface) {
        if (!pictures_) {
            auto w = std::make_unique<Window>();
            WindowOptions options;
            options.offscreen = true;  // a picture never shows a window, display or not
            const glm::vec2 size = screenSize();
            options.width = static_cast<int>(size.x);
            options.height = static_cast<int>(size.y);
            if (!w->open(options, engine_.runtime())) return Picture::NoDrawing;
            // Kept for later pictures; after a failed open it stays null and the next call tries
            // again.
            pictures_ = std::move(w);
        }
        surface = pictures_.get();
        surface->render(engine_.runtime(), static_cast<float>(options_.frameTime * 1000.0));
    } else if (!fresh_) {
        // What the window showed is gone once presented: draw the frame again (not counted as
        // one of the run's frames drawn).
        window_->render(engine_.runtime(), static_cast<float>(options_.frameTime * 1000.0));
        fresh_ = true;
    }
    return surface->saveScreenshot(file) ? Picture::Saved : Picture::NotWritten;
}

void Runner::fail(int code) {
    // Codes 2 and then 1 leave 2, and a driver's 0 cannot clear an earlier failure.
    code_ = std::max(code_, code);
}

int Runner::finish() {
    if (finished_) return code_;
    // Set before the drivers are called, so a finish() made from inside one returns at once.
    finished_ = true;
    for (FrameDriver* driver : drivers_) fail(driver->finish(*this));
    engine_.shutdown();
    if (window_) {
        if (sound_) engine_.setAudioOutput(nullptr);
        if (rendered_ > 0)
            Log::info("drew " + std::to_string(rendered_) + " frames, " +
                      std::to_string(renderTotal_ / double(rendered_)) + " ms of drawing and " +
                      std::to_string(frameCost().meanMs) + " ms in all per frame");
    } else {
        Log::info("game ended in scene '" + engine_.scenes().activeSceneName() + "' after " +
                  std::to_string(engine_.clock().frameCount()) + " frames");
    }
    return code_;
}

}  // namespace engine
