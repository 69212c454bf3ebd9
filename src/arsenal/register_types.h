#pragma once
namespace arsenal {
// Registers the weapon shops' components. Called by the game's register function.
void registerTypes();
}  // namespace arsenal
