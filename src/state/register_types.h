#pragma once
namespace state {
// Registers the scene-flow components (the loaders). Called by the game's register function.
void registerTypes();
}  // namespace state
