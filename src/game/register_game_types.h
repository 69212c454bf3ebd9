#pragma once
namespace game {
// Registers every game folder's component types, in a fixed order, after the engine layer's own.
// makeEngine calls it; calling it again does nothing.
void registerGameTypes();
}  // namespace game
