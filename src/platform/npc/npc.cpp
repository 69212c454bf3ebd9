/*
 * Takes hits for characters and for the player, and turns a character's death into rewards. A hit
 * on a character lowers its health, and the one that brings it to zero or below leads to the kill
 * count, the saved coins and the player's health gain. The describe functions expose fields and
 * handlers by name.
 */
#include "platform/core/runtime.h"
#include "platform/store/pref_store.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/reflect/describe.h"

namespace engine {

template <>
struct EnumNames<BehaviourKind> {
    static constexpr std::array names{"Passive", "Cautious", "Companion", "Aggressive", "Pet"};
};

int EnemyBehaviour::death_counter = 0;

void EnemyBehaviour::describe(Describe<EnemyBehaviour>& d) {
    d.field("behaviour", &EnemyBehaviour::behaviour)
        .field("health", &EnemyBehaviour::health)
        .field("healthBar", &EnemyBehaviour::healthBar)
        .handler("ApplyDamage", &EnemyBehaviour::ApplyDamage)
        .shared("death_counter", &EnemyBehaviour::death_counter);
}
DEFINE_COMPONENT(EnemyBehaviour)

void EnemyBehaviour::Damage(int amount, std::optional<TargetType>, Transform*, int) {
    health -= amount;
    // Later hits still lower health, but dead_ keeps the rewards from being paid twice: 10 health
    // minus 25 gives -15 and one death.
    if (health <= 0 && !dead_) die();
}

void EnemyBehaviour::die() {
    dead_ = true;
    ++death_counter;
    if (SceneObject* bar = healthBar.get()) bar->setActive(false);
    PrefStore& prefs = subsystem<PrefStore>();
    prefs.setInt(kCoinsKey, prefs.getInt(kCoinsKey) + kCoinsPerKill);
    prefs.save();
    if (SceneObject* player = runtime().world().findWithTag("Player"))
        if (auto* h = player->getComponent<PlayerHealth>()) h->AddHealth(kHealthPerKill);
    runtime().world().destroy(object(), kRemoveAfterSeconds);
}

void PlayerHealth::describe(Describe<PlayerHealth>& d) {
    d.field("currentHealth", &PlayerHealth::currentHealth)
        .field("onDamage", &PlayerHealth::onDamage)
        .field("onDeath", &PlayerHealth::onDeath)
        .handler("Damage", &PlayerHealth::Damage)
        .handler("AddHealth", &PlayerHealth::AddHealth);
}
DEFINE_COMPONENT(PlayerHealth)

void PlayerHealth::Damage(int amount) {
    // Taken before the subtraction so onDeath fires only on the crossing: 10 to -5 fires it, -5 to
    // -10 raises onDamage alone.
    const bool wasAlive = currentHealth > 0;
    currentHealth -= amount;
    onDamage.invoke(Arg(amount));
    // Reads currentHealth again, so a change made by an onDamage listener counts here.
    if (wasAlive && currentHealth <= 0) onDeath.invoke();
}

}  // namespace engine
