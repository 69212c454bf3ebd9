#pragma once
// The player's health as the enemy AI sees it: whole hit points starting at 100, a damage
// operation, and damage and death events wired in the scene. The first-person player reads and
// writes this same component; the level controller reads it for game over.
#include "platform/core/component.h"
#include "platform/core/saturate.h"
#include "platform/reflect/event.h"

namespace engine {

class PlayerHealth : public Component {
    COMPONENT(PlayerHealth)
public:
    int currentHealth = 100;
    Event onDamage;  // handed the damage amount
    Event onDeath;   // when a hit takes the health to 0 or below from above 0

    void Damage(int amount);
    // No upper limit short of the int range, which a long run of kills could otherwise wrap.
    void AddHealth(int amount) { currentHealth = saturatingAdd(currentHealth, amount); }
};

// The enemy side of the route to the player: an enemy's attack hands its damage to this
// component, which passes it to the player's health (found on the object tagged "Player" when
// the scene does not name one).
class PlayerDamage : public Component {
    COMPONENT(PlayerDamage)
public:
    Ref<PlayerHealth> player;

    // True when the hit reached a player's health.
    bool Hurt(int amount);
    void DealDamage(int amount) { Hurt(amount); }
    PlayerHealth* health();
};

}  // namespace engine
