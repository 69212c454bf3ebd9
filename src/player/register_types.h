#pragma once
namespace player {
// Registers the player-control and combat components. Called by the game's register function.
void registerTypes();
}  // namespace player
