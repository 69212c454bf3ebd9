#include "state/AsynchronousLoad.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/scene/scene_loader.h"

namespace state {

namespace {
constexpr float kHeld = 0.9f;  // where the loader holds a load whose activation is not allowed
}

std::string percentText(float ratio) {
    // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(ratio * 100.0f);
    std::fesetround(saved);
    return std::to_string(static_cast<long long>(rounded)) + "%";
}

engine::Task AsynchronousLoad(LoadVariant variant, LoadTarget target,
                              engine::Ref<engine::Image> bar, engine::Ref<engine::Text> text) {
    if (variant != LoadVariant::LevelLoader) co_await engine::nextFrame();
    engine::SceneLoader& loader = engine::subsystem<engine::SceneLoader>();
    auto op = target.buildIndex ? loader.loadSceneAsync(*target.buildIndex)
                                : loader.loadSceneAsync(target.name);
    op->allowSceneActivation = false;
    // A load that failed (a scene missing from the build list) ends the routine; it logged why.
    while (!op->isDone() && !op->failed()) {
        const float raw = op->progress();
        const float normalised = std::clamp(raw / kHeld, 0.0f, 1.0f);
        if (variant == LoadVariant::LevelController) {
            if (engine::Image* b = bar.get()) b->setFillAmount(normalised);
            if (engine::Text* t = text.get()) t->text = percentText(normalised);
        } else if (variant == LoadVariant::LevelLoader) {
            if (engine::Image* b = bar.get()) b->setFillAmount(raw);
            if (engine::Text* t = text.get()) t->text = percentText(raw / kHeld);
        }
        const bool allow = variant == LoadVariant::LevelLoader ? raw >= kHeld : raw == kHeld;
        if (allow) op->allowSceneActivation = true;
        co_await engine::nextFrame();
    }
}

}  // namespace state
