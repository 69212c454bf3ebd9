#pragma once
// A loading screen bound to buttons with a build index: shows the screen, loads the scene through
// the loading routine (raw progress on the bar) and asks for an interstitial.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace state {

class LevelLoader : public engine::Component {
    COMPONENT(LevelLoader)
public:
    engine::ObjectRef Loading_Gameobject;
    engine::Ref<engine::Image> sliderBar;
    engine::Ref<engine::Text> loadingText;

    void laod_scen(int levelName);

protected:
    void started() override;
};

}  // namespace state
