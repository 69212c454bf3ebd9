#include "platform/engine/engine.h"

#include "platform/audio/audio_output.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      runtime_(options_.seed),
      prefs_(std::make_unique<PrefStore>(options_.storePath)),
      scenes_(runtime_.world(), options_.scenesDir),
      physics_(runtime_.world()),
      navigation_(runtime_.world()),
      npcs_(runtime_.world()) {
    registerPlatformTypes();
    runtime_.provide(*prefs_);
    runtime_.provide(scenes_);
    runtime_.provide(application_);
    runtime_.provide(listener_);
    runtime_.provide(pointer_);
    runtime_.provide(physics_);
    runtime_.provide(navigation_);
    runtime_.provide(npcs_);
    runtime_.provide<Hearing>(npcs_);
}

Engine::~Engine() {
    shutdown();
    // Scenes go first, while the subsystems their components report to still exist.
    World& world = runtime_.world();
    while (!world.scenes().empty()) world.destroyScene(*world.scenes().back());
}

void Engine::step(double unscaledDelta) { runtime_.step(unscaledDelta, this); }

void Engine::afterInput() { pointer_.update(runtime_.world(), runtime_.input()); }

void Engine::physicsStep(float dt) { physics_.step(dt, runtime_.world().activeScene()); }

void Engine::beforeLateUpdate() { navigation_.update(runtime_.clock().deltaTime()); }

void Engine::endOfFrame() {
    AudioOutput::current().setMasterVolume(listener_.volume());
    scenes_.endOfFrame();
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    prefs_->save();
}

}  // namespace engine
