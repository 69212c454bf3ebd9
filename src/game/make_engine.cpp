/*
 * Builds the engine only after all component types are registered, then installs the level's death
 * rules on that new engine.
 */
#include "game/make_engine.h"

#include "game/register_game_types.h"
#include "level/death_rules.h"

namespace game {

std::unique_ptr<engine::Engine> makeEngine(engine::EngineOptions options) {
    engine::registerPlatformTypes();
    registerGameTypes();
    auto made = std::make_unique<engine::Engine>(std::move(options));
    level::installDeathRules(made->deaths());
    return made;
}

}  // namespace game
