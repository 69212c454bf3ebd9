#pragma once
// What every fuzz target shares: a quiet engine on the game's own assets. The scenario target
// makes one per input (a scenario changes the clock, the store, the input state); the scene and
// build-list targets keep one and drop every scene after each input, which is five times faster.
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace fuzz {

std::unique_ptr<engine::Engine> freshEngine();
// Drops every scene and the log lines an input left behind.
void tidy(engine::Engine& e);

}  // namespace fuzz
