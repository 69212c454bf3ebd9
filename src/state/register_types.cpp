/*
 * Puts three loader components into the engine's type registry, one explicit call each, with
 * nothing discovered automatically.
 */
#include "state/register_types.h"

#include "platform/core/type_info.h"
#include "state/LevelLoader.h"
#include "state/ProgressSceneLoader.h"
#include "state/loadlevel.h"

namespace state {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<LevelLoader>();
    R::add<ProgressSceneLoader>();
    R::add<loadlevel>();
}

}  // namespace state
