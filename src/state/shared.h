#pragma once
// Process-wide values that one game folder writes and another reads, kept here, below both, so
// that neither folder includes the other. Each stays a static member of the class that owns it,
// under the name the scenarios and the tests use (activatorGunner::Weapon_Name,
// ControlBackground::isDryScene): that member is a reference to the value here.
#include <string>

namespace state::shared {

// The scene-object name of the weapon shown in the player's hands; empty until one is shown.
// Written by the play scene's weapons (level), read by the weapon HUD (arsenal).
inline std::string weaponInHand;
// The map family chosen on the front menu: true for the desert. Written by the front menu
// (menus), read by the weapon carousel and the character screen when they start play.
inline bool dryScene = false;

}  // namespace state::shared
