#pragma once
namespace level {
// Registers the level-play components. Called by the game's register function.
void registerTypes();
}  // namespace level
