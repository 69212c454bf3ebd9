#pragma once
// The game's composition root: every program that runs the game's scenes (the game itself, its
// tests, benchmarks and fuzzers) makes its engine here, so each gets the same types, registered
// in the same order (the engine layer's, then the game folders'), and the same game rules.
#include <memory>

#include "platform/engine/engine.h"

namespace game {

// Throws what engine::Engine's constructor throws (a damaged ads file).
std::unique_ptr<engine::Engine> makeEngine(engine::EngineOptions options = {});

}  // namespace game
