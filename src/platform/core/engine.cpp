/*
 * Builds the subsystems, publishes this engine as the current one and drives each frame through
 * them in a fixed order. The clock goes first because its clamped delta feeds the input and its
 * game time decides how many fixed steps run; input closes the frame last, so earlier stages still
 * see this frame's presses.
 */
#include "platform/core/engine.h"

#include <stdexcept>

#include "platform/audio/audio_output.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      prefs_(std::make_unique<PrefStore>(options_.storePath)),
      scenes_(world_, options_.scenesDir),
      random_(options_.seed) {
    world_.setScheduler(&scheduler_);
    world_.setClock(&clock_);
    // Engines nest like a stack: each remembers the one it replaced and puts it back when
    // destroyed, so they must be destroyed in reverse order of creation.
    previous_ = gCurrent;
    gCurrent = this;
}

Engine::~Engine() {
    shutdown();
    // Scenes go first, while the scheduler they report to still exists.
    while (!world_.scenes().empty()) world_.destroyScene(*world_.scenes().back());
    // Restored last, so code that runs while the scenes are torn down can still reach this engine
    // through current().
    gCurrent = previous_;
}

Engine& Engine::current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

void Engine::step(double unscaledDelta) {
    clock_.beginFrame(unscaledDelta);
    input_.beginFrame(clock_.unscaledDeltaTime());
    pointer_.update(world_, input_);

    world_.runStarts();
    // Whole steps are taken and the remainder carries over: with 0.05 s of game time from zero,
    // steps run to 0.02 and 0.04, and 0.01 s waits. endFixedStep must follow each step, or
    // deltaTime() and time() would keep giving fixed-step values in update.
    while (clock_.beginFixedStep()) {
        world_.runFixedUpdate();
        physics_.step(Clock::kFixedDeltaTime, world_.activeScene());
        clock_.endFixedStep();
    }
    // Run again so that components which appeared during the fixed steps are started before their
    // first update.
    world_.runStarts();
    world_.runUpdate();
    scheduler_.runSequences();
    scheduler_.runDelayedCalls();
    navigation_.update(clock_.deltaTime());
    world_.runLateUpdate();

    AudioOutput::current().setMasterVolume(listener_.volume());
    world_.processDestroys(clock_.time());
    scenes_.endOfFrame();
    input_.endFrame();
}

void Engine::shutdown() {
    // The destructor calls this too, so the flag keeps an explicit shutdown from saving the store
    // a second time.
    if (shutDown_) return;
    shutDown_ = true;
    prefs_->save();
}

}  // namespace engine
