#pragma once
// The engine: owns every subsystem and runs frames in a fixed order (docs/frame-order.md):
//   input (and the UI pointer) -> starts -> fixed steps (fixed update, physics, triggers and
//   contacts) -> starts -> update -> timed sequences -> delayed calls -> navigation agents -> late
//   update -> end of frame (destroys, scene building and switch) -> render
#include <memory>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

struct EngineOptions {
    std::string scenesDir = "assets/scenes";
    std::string storePath;  // empty: in memory only
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; components reach their services through it.
    static Engine& current();
    static bool exists();

    World& world() { return world_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    PrefStore& prefs() { return *prefs_; }
    SceneLoader& scenes() { return scenes_; }
    Random& random() { return random_; }
    Application& application() { return application_; }
    AudioListener& listener() { return listener_; }
    UiPointer& pointer() { return pointer_; }
    PhysicsWorld& physics() { return physics_; }
    Navigation& navigation() { return navigation_; }
    const EngineOptions& options() const { return options_; }

    // One frame of `unscaledDelta` real seconds.
    void step(double unscaledDelta);
    // Normal end of the game: saves the store.
    void shutdown();

private:
    EngineOptions options_;
    Clock clock_;
    World world_;
    Scheduler scheduler_{world_, clock_};
    Input input_;
    std::unique_ptr<PrefStore> prefs_;
    SceneLoader scenes_;
    Random random_;
    Application application_;
    AudioListener listener_;
    UiPointer pointer_;
    PhysicsWorld physics_{world_};
    Navigation navigation_{world_};
    Engine* previous_ = nullptr;
    bool shutDown_ = false;
};

}  // namespace engine
