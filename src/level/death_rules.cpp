/*
 * Turns each reported death into its effect on coins, health, the HUD or the mission. One listener
 * picks the rule by the kind of death, and the helpers above it change the saved coins, save them
 * and then tell or heal the player.
 */
#include "level/death_rules.h"

#include <string>

#include "level/DisplayTimer.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/weapon_effects.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "state/coins.h"
#include "state/keys.h"

namespace level {
namespace {

void sayOnHud(const std::string& text) {
    // Without a player's effects object the message is dropped; the coin changes do not depend on
    // it.
    if (engine::WeaponEffects* effects = engine::WeaponEffects::ofPlayer())
        effects->FloatingMessage(text);
}

void enemyKilled() {
    state::creditCoins(kCoinsPerKill);
    keys::save();
    // The coins are already saved by now, so a missing player or health component costs only the
    // healing.
    if (engine::SceneObject* player = engine::subsystem<engine::NpcWorld>().player())
        if (auto* health = player->getComponent<engine::PlayerHealth>())
            health->AddHealth(kHealthPerKill);
}

void civilianKilled() {
    // Holds what was really taken. With 0 coins nothing is taken, so there is no save and the
    // message names no amount.
    const int taken = state::fine(keys::coins, kCivilianFine);
    if (taken > 0) keys::save();
    sayOnHud(taken > 0 ? "civilian killed -" + std::to_string(taken) + " coins"
                       : std::string("civilian killed"));
}

void targetKilled() {
    state::creditCoins(kCoinsPerKill);
    keys::save();
    sayOnHud(kTargetRewardMessage);
}

}  // namespace

void installDeathRules(engine::Deaths& deaths) {
    deaths.listen([](const engine::Death& death) {
        switch (death.kind) {
            case engine::Death::Kind::Enemy:
                enemyKilled();
                break;
            case engine::Death::Kind::Civilian:
                civilianKilled();
                break;
            case engine::Death::Kind::Friend:
                break;
            case engine::Death::Kind::Target:
                targetKilled();
                break;
            case engine::Death::Kind::PlayerDown:
                // Setting the flag again changes nothing, so repeated reports do no harm.
                DisplayTimer::isGameOver = true;
                break;
        }
    });
}

}  // namespace level
