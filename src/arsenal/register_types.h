#pragma once
namespace arsenal {
// Registers the weapon shops' components and, for play scenes, the weapon display, the fire modes
// and the weapon grant. Called by the game's register function.
void registerTypes();
}  // namespace arsenal
