#pragma once
namespace game {
// Registers every game folder's component types, in a fixed order, after the engine layer's own
// (which the Engine registers when it is made). Programs that run the game's scenes call it once
// before they build a scene; calling it again does nothing.
void registerGameTypes();
}  // namespace game
