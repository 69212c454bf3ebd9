#pragma once
// The composition root: owns the runtime core and every subsystem above it, provides them to
// components through the runtime's registry, and runs frames in a fixed order
// (docs/frame-order.md):
//   input (ad events, then the full-screen ad or the UI pointer and its back and focus) -> starts
//   -> fixed steps (fixed update, physics, triggers and contacts) -> starts -> update -> timed
//   sequences -> delayed calls
//   -> navigation agents -> late update -> end of frame (destroys, scene building and switch) ->
//   render
//
// Programs (the game, tests, benchmarks) make one Engine; components never include this header,
// they reach what they need through their own subsystem<T>() (core/runtime.h).
#include <memory>
#include <string>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/app/application.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_output.h"
#include "platform/combat/deaths.h"
#include "platform/core/runtime.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/npc_world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_navigator.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

struct EngineOptions {
    std::string scenesDir = "assets/scenes";
    std::string storePath;  // empty: in memory only
    uint64_t seed = 1;
    // The house ads and the ad networks' settings. A missing file leaves the networks with
    // nothing to serve (every load gets no fill); a damaged one is an error.
    std::string adsFile = "assets/ads/ads.json";
};

// Registers the engine layer's component types and scene-build steps, in a fixed order. The
// Engine calls it; calling it again does nothing.
void registerPlatformTypes();

class Engine : private FrameHooks {
public:
    // Throws std::runtime_error when the ads file is damaged (the message names what is wrong).
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Runtime& runtime() { return runtime_; }
    World& world() { return runtime_.world(); }
    Clock& clock() { return runtime_.clock(); }
    Scheduler& scheduler() { return runtime_.scheduler(); }
    Input& input() { return runtime_.input(); }
    Random& random() { return runtime_.random(); }
    PrefStore& prefs() { return *prefs_; }
    SceneLoader& scenes() { return scenes_; }
    Application& application() { return application_; }
    AudioListener& listener() { return listener_; }
    AudioOutput& audio() { return *audio_; }
    // Where this engine's sounds go from now on (null: the silent output, as headless runs have);
    // voices of the output before are not carried over.
    void setAudioOutput(std::unique_ptr<AudioOutput> output);
    Screen& screen() { return screen_; }
    UiPointer& pointer() { return pointer_; }
    UiNavigator& navigator() { return navigator_; }
    PhysicsWorld& physics() { return physics_; }
    Navigation& navigation() { return navigation_; }
    NpcWorld& npcs() { return npcs_; }
    Deaths& deaths() { return deaths_; }
    AdService& ads() { return *ads_; }
    const EngineOptions& options() const { return options_; }

    // One frame of `unscaledDelta` real seconds.
    void step(double unscaledDelta);
    // Normal end of the game: saves the store and waits until it is on disk.
    void shutdown();

private:
    void afterInput() override;
    void physicsStep(float dt) override;
    void beforeLateUpdate() override;
    void endOfFrame() override;
    // Voices hold while a full-screen ad shows or the app is away, and go on after.
    void holdSound();

    EngineOptions options_;
    Runtime runtime_;
    Runtime::Scope current_{runtime_};  // this engine's for its lifetime, unless another's opens
    std::unique_ptr<PrefStore> prefs_;
    SceneLoader scenes_;
    Application application_;
    AudioListener listener_;
    std::unique_ptr<AudioOutput> audio_ = std::make_unique<SilentAudioOutput>();
    Screen screen_;
    MaterialCache materials_;
    Drawables drawables_;
    UiPointer pointer_;
    UiNavigator navigator_;
    PhysicsWorld physics_;
    Navigation navigation_;
    NpcWorld npcs_;
    Deaths deaths_;
    std::unique_ptr<AdService> ads_;
    AdOverlay adOverlay_{*ads_};  // the ads drawn over every canvas
    bool audioHeld_ = false;
    uint64_t scenesSeen_ = 0;
    bool shutDown_ = false;
};

}  // namespace engine
