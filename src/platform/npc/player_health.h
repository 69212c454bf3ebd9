#pragma once
// The player's health as the enemy AI sees it: whole hit points starting at 100, a damage
// operation, and damage and death events wired in the scene.
#include "platform/core/component.h"
#include "platform/reflect/event.h"

namespace engine {

class PlayerHealth : public Component {
    COMPONENT(PlayerHealth)
public:
    int currentHealth = 100;
    Event onDamage;  // handed the damage amount
    Event onDeath;   // when a hit takes the health to 0 or below from above 0

    void Damage(int amount);
    void AddHealth(int amount) { currentHealth += amount; }
};

}  // namespace engine
