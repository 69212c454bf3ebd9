/*
 * Hides its loading screen at start; a button's call then shows it, starts the loading routine on
 * the bar and text, and asks for an interstitial.
 */
#include "state/LevelLoader.h"

#include "game/common/ad_requests.h"
#include "game/common/ui.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "state/AsynchronousLoad.h"

namespace state {

void LevelLoader::describe(engine::Describe<LevelLoader>& d) {
    d.field("Loading_Gameobject", &LevelLoader::Loading_Gameobject)
        .field("sliderBar", &LevelLoader::sliderBar)
        .field("loadingText", &LevelLoader::loadingText)
        .handler("laod_scen", &LevelLoader::laod_scen);
}
DEFINE_COMPONENT(LevelLoader)

void LevelLoader::started() {
    common::setShown(Loading_Gameobject, false);
}

void LevelLoader::laod_scen(int levelName) {
    if (engine::Image* bar = sliderBar.get()) bar->object().setActive(true);
    common::setShown(Loading_Gameobject, true);
    // The name stays empty because a given build index takes precedence over it. Index 0 counts as
    // given too, since the optional holds a value.
    startSequence(
        AsynchronousLoad(LoadVariant::LevelLoader, {"", levelName}, sliderBar, loadingText));
    common::askInterstitial();
}

}  // namespace state
