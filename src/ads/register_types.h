#pragma once
namespace ads {
// Registers the advertising and promotion components. Called by the game's register function.
void registerTypes();
}  // namespace ads
