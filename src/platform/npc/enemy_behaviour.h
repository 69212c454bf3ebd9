#pragma once
// Enemy AI stand-in, first slice: an enemy's behaviour kind, its health, the damage entry point and
// the death handling the game relies on. Enemies neither move nor attack yet.
//
// Death handling, in this order and once per enemy however many hits follow:
//   1. death_counter + 1   2. own death behaviour (hides the health bar, stops the AI)
//   3. saved "coins" + 30 and a save   4. + 30 health to the player (no upper limit)
//   5. the enemy's object is destroyed 3 seconds of game time later
#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

enum class BehaviourKind { Passive = 0, Cautious = 1, Companion = 2, Aggressive = 3, Pet = 4 };
enum class TargetType { Player = 0, AI = 1, NonAITarget = 2 };

class EnemyBehaviour : public Component {
    COMPONENT(EnemyBehaviour)
public:
    // Enemies killed since the level controller last reset it; lives as long as the process.
    static int death_counter;

    // The package credits the game's saved coin balance under the game's key for it.
    static constexpr const char* kCoinsKey = "coins";
    static constexpr int kCoinsPerKill = 30;
    static constexpr int kHealthPerKill = 30;
    static constexpr float kRemoveAfterSeconds = 3.0f;

    BehaviourKind behaviour = BehaviourKind::Aggressive;
    int health = 100;
    ObjectRef healthBar;  // hidden on death

    BehaviourKind currentBehaviour() const { return behaviour; }
    bool isDead() const { return dead_; }

    // The damage entry point: subtracts the hit; at 0 or below the death handling runs (once).
    void Damage(int amount, std::optional<TargetType> attackerType, Transform* attacker, int ragdollForce);
    // The same hit by name, from a message or a scenario: a player's hit without an attacker.
    void ApplyDamage(int amount) { Damage(amount, TargetType::Player, nullptr, 0); }

private:
    void die();
    bool dead_ = false;
};

}  // namespace engine
