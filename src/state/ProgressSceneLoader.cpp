/*
 * Shows a loading screen, resets it to zero and starts a coroutine that polls the load once a
 * frame, writing its progress to the slider and the text.
 */
#include "state/ProgressSceneLoader.h"

#include "game/common/ui.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"

namespace state {

void ProgressSceneLoader::describe(engine::Describe<ProgressSceneLoader>& d) {
    d.field("laodingBK", &ProgressSceneLoader::laodingBK)
        .field("slider", &ProgressSceneLoader::slider)
        .field("progressText", &ProgressSceneLoader::progressText)
        .handler("LoadScene", &ProgressSceneLoader::LoadScene);
}
DEFINE_COMPONENT(ProgressSceneLoader)

namespace {
// Either widget may be null and is then skipped. The cast drops the fraction, so a progress of
// 0.758 reads 75%.
void show(engine::Slider* slider, engine::Text* text, float progress) {
    if (slider) slider->setValue(progress);
    if (text) text->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}
}  // namespace

void ProgressSceneLoader::LoadScene(const std::string& sceneName) {
    common::setShown(laodingBK, true);
    // Clears what an earlier load may have left on the widgets before the first poll.
    show(slider.get(), progressText.get(), 0.0f);
    startSequence(load(sceneName));
}

// Takes the name by value: the coroutine runs on over later frames, when the caller's string may
// be gone.
engine::Task ProgressSceneLoader::load(std::string sceneName) {
    auto op = subsystem<engine::SceneLoader>().loadSceneAsync(sceneName);
    while (!op->isDone() && !op->failed()) {
        show(slider.get(), progressText.get(), op->progress());
        co_await engine::nextFrame();
    }
}

}  // namespace state
