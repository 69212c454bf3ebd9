#pragma once
namespace menus {
// Registers the menu screens' components. Called by the game's register function.
void registerTypes();
}  // namespace menus
