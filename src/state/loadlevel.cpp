#include "state/loadlevel.h"

#include "platform/core/engine.h"
#include "platform/reflect/describe.h"

namespace state {

void loadlevel::describe(engine::Describe<loadlevel>&) {}
REGISTER_COMPONENT(loadlevel)

void loadlevel::started() { engine::Engine::current().scenes().loadScene(kNextBuildIndex); }

}  // namespace state
