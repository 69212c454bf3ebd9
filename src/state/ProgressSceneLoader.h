#pragma once
// A loading screen bound to buttons with a scene name: activation allowed from the start; the
// slider follows the raw progress and the text its whole percentage, cut, not rounded.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace state {

class ProgressSceneLoader : public engine::Component {
    COMPONENT(ProgressSceneLoader)
public:
    engine::ObjectRef laodingBK;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> progressText;

    void LoadScene(const std::string& sceneName);

private:
    engine::Task load(std::string sceneName);
};

}  // namespace state
