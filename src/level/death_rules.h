#pragma once
// What a death is worth in this game. The engine only reports who fell (combat/deaths.h); these
// rules, installed once on every engine the game makes, carry out the game's side:
//   an enemy-AI enemy        saved "coins" + 30 and a save, then + 30 health to the player (no
//                            upper limit)
//   a civilian (a bystander) nothing is counted or paid; it costs the player 100 coins (never
//                            below 0), said on the HUD
//   a companion or a pet     nothing
//   a first-person target    saved "coins" + 30 and a save, "30 coins" on the HUD
//   the player down          the mission's game-over flag (DisplayTimer::isGameOver), every frame
#include "platform/combat/deaths.h"

namespace level {

inline constexpr int kCoinsPerKill = 30;
inline constexpr int kHealthPerKill = 30;
inline constexpr int kCivilianFine = 100;
inline constexpr const char* kTargetRewardMessage = "30 coins";

void installDeathRules(engine::Deaths& deaths);

}  // namespace level
