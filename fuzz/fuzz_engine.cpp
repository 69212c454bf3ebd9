/*
 * Builds a silent engine from the game's asset folder with its build list already read, and
 * empties it between inputs.
 */
#include "fuzz_engine.h"

#include "game/make_engine.h"
#include "platform/core/log.h"

namespace fuzz {

std::unique_ptr<engine::Engine> freshEngine() {
    static const bool once = [] {
        engine::Log::setEcho(false);
        return true;
    }();
    (void)once;
    engine::EngineOptions options;
    options.scenesDir = GAME_SOURCE_DIR "/assets/scenes";
    options.storePath = "";
    auto e = game::makeEngine(options);
    e->scenes().readBuildList();
    return e;
}

// The log is cleared last, so lines written while scenes are destroyed go too.
void tidy(engine::Engine& e) {
    while (!e.world().scenes().empty()) e.world().destroyScene(*e.world().scenes().back());
    engine::Log::clear();
}

}  // namespace fuzz
