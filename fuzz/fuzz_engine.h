#pragma once
// What every fuzz target shares: a quiet engine on the game's own assets, made fresh for each
// input so that one input cannot change what the next one sees.
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace fuzz {

std::unique_ptr<engine::Engine> freshEngine();
// Drops every scene and the log lines an input left behind.
void tidy(engine::Engine& e);

}  // namespace fuzz
