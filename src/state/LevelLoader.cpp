/*
 * Shows a loading screen and starts a scene load by build index. The screen is hidden at start;
 * laod_scen() reveals it and leaves the bar and the text to the loading routine.
 */
#include "state/LevelLoader.h"

#include "ads/AdRequests.h"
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
    if (engine::SceneObject* screen = Loading_Gameobject.get()) screen->setActive(false);
}

void LevelLoader::laod_scen(int levelName) {
    // The bar is activated by itself, since showing the screen does not switch on a child that is
    // inactive.
    if (engine::Image* bar = sliderBar.get()) bar->object().setActive(true);
    if (engine::SceneObject* screen = Loading_Gameobject.get()) screen->setActive(true);
    // The name stays empty because a given build index takes precedence.
    startSequence(
        AsynchronousLoad(LoadVariant::LevelLoader, {"", levelName}, sliderBar, loadingText));
    ads::askInterstitial();
}

}  // namespace state
