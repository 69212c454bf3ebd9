#include "platform/engine/engine.h"

#include <filesystem>

#include "platform/core/log.h"

namespace engine {
namespace {

std::unique_ptr<AdService> makeAds(const EngineOptions& options) {
    AdSettings settings;
    HouseAds houseAds;
    // An empty path skips both branches, so the service is built from default settings without a
    // warning.
    if (!options.adsFile.empty() && std::filesystem::exists(options.adsFile))
        AdService::readFile(options.adsFile, settings, houseAds);
    else if (!options.adsFile.empty())
        Log::warning("no ads file at " + options.adsFile +
                     ": the ad networks have nothing to show");
    return std::make_unique<AdService>(std::move(settings), std::move(houseAds), options.seed);
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      runtime_(options_.seed),
      prefs_(std::make_unique<PrefStore>(options_.storePath)),
      scenes_(runtime_.world(), options_.scenesDir),
      physics_(runtime_.world()),
      navigation_(runtime_.world()),
      npcs_(runtime_.world()),
      ads_(makeAds(options_)) {
    registerPlatformTypes();
    runtime_.provide(*prefs_);
    runtime_.provide(scenes_);
    runtime_.provide(application_);
    runtime_.provide(listener_);
    runtime_.provide(*audio_);
    runtime_.provide(screen_);
    runtime_.provide(materials_);
    runtime_.provide(drawables_);
    runtime_.provide(pointer_);
    runtime_.provide(navigator_);
    runtime_.provide(physics_);
    runtime_.provide(navigation_);
    runtime_.provide(npcs_);
    runtime_.provide<Hearing>(npcs_);
    runtime_.provide(deaths_);
    runtime_.provide(*ads_);
    runtime_.provide(ads_->rewarded());
    runtime_.provide(ads_->video());
    runtime_.provide<ScreenOverlay>(adOverlay_);
    ads_->followClock(&runtime_.clock());
    // Told between frames (no frame runs while the app is away), so the sound stops at once and the
    // scene hears of it before the player sees another frame.
    application_.onSuspendedChanged = [this](bool suspended) {
        holdSound();
        runtime_.world().broadcast("OnApplicationPause", Arg(suspended));
    };
}

Engine::~Engine() {
    Runtime::Scope self(runtime_);
    shutdown();
    // Scenes go first, while the subsystems their components report to still exist.
    World& world = runtime_.world();
    while (!world.scenes().empty()) world.destroyScene(*world.scenes().back());
}

void Engine::step(double unscaledDelta) {
    // An engine made later (a test's second one) must not be what this frame's handles resolve in.
    Runtime::Scope frame(runtime_);
    runtime_.step(unscaledDelta, this);
}

void Engine::afterInput() {
    // Ad events run here, before any start or update of the frame, so a handler sees the same
    // frame as everything else; the full-screen ad, when one shows, takes the pointer.
    ads_->beginFrame(runtime_.clock().unscaledTime());
    ads_->drain();
    const bool adHasPointer = ads_->takePointer(runtime_.input(), screen_.size());
    runtime_.clock().setHeld(ads_->pausesGame());
    holdSound();
    if (adHasPointer && UiNavigator::backPressed(runtime_.input())) ads_->pressBack();
    if (!adHasPointer) pointer_.update(runtime_.world(), runtime_.input());
    navigator_.update(runtime_.world(), runtime_.input(), pointer_, adHasPointer);
}

void Engine::holdSound() {
    const bool held = ads_->pausesGame() || application_.suspended();
    if (held != audioHeld_) audio_->setPaused(audioHeld_ = held);
}

void Engine::setAudioOutput(std::unique_ptr<AudioOutput> output) {
    audio_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
    runtime_.provide(*audio_);
    if (audioHeld_) audio_->setPaused(true);
}

void Engine::physicsStep(float dt) {
    physics_.step(dt, runtime_.world().activeScene());
}

void Engine::beforeLateUpdate() {
    navigation_.update(runtime_.clock().deltaTime());
}

void Engine::endOfFrame() {
    audio_->setMasterVolume(listener_.volume());
    scenes_.endOfFrame();
    if (scenes_.switches() != scenesSeen_) {
        scenesSeen_ = scenes_.switches();
        ads_->sceneStarted(scenes_.activeSceneName());
    }
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    prefs_->flush();
}

}  // namespace engine
