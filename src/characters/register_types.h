#pragma once
namespace characters {
// Registers the character screens' components. Called by the game's register function.
void registerTypes();
}  // namespace characters
