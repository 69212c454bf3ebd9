/*
 * Asks the scene loader for the header's fixed build index on start; describe is empty, exposing
 * no settings.
 */
#include "state/loadlevel.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"

namespace state {

void loadlevel::describe(engine::Describe<loadlevel>&) {}
DEFINE_COMPONENT(loadlevel)

void loadlevel::started() {
    subsystem<engine::SceneLoader>().loadScene(kNextBuildIndex);
}

}  // namespace state
