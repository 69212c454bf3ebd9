/*
 * Takes hits off the player's health and raises its events; an enemy's hit finds that health when
 * first needed and passes its amount on.
 */
#include "platform/npc/player_health.h"

#include "platform/npc/enemy_parts.h"
#include "platform/reflect/describe.h"

namespace engine {

void PlayerHealth::describe(Describe<PlayerHealth>& d) {
    d.field("currentHealth", &PlayerHealth::currentHealth)
        .field("onDamage", &PlayerHealth::onDamage)
        .field("onDeath", &PlayerHealth::onDeath)
        .handler("Damage", &PlayerHealth::Damage)
        .handler("AddHealth", &PlayerHealth::AddHealth);
}
DEFINE_COMPONENT(PlayerHealth)

void PlayerHealth::Damage(int amount) {
    // Read before the subtraction, so 10 less 15 gives -5 and fires onDeath, while a further hit
    // at -5 does not.
    const bool wasAlive = currentHealth > 0;
    currentHealth -= amount;
    // Listeners run before the death check reads the health again, so one that adds health here
    // can prevent onDeath.
    onDamage.invoke(Arg(amount));
    if (wasAlive && currentHealth <= 0) onDeath.invoke();
}

void PlayerDamage::describe(Describe<PlayerDamage>& d) {
    d.field("player", &PlayerDamage::player).handler("DealDamage", &PlayerDamage::DealDamage);
}
DEFINE_COMPONENT(PlayerDamage)

PlayerHealth* PlayerDamage::health() {
    // A health found here is kept in the field, so the search repeats only while that is empty.
    if (!player)
        if (NpcWorld* w = npcs())
            if (SceneObject* p = w->player()) player = p->getComponent<PlayerHealth>();
    return player.get();
}

bool PlayerDamage::Hurt(int amount) {
    PlayerHealth* h = health();
    if (!h) return false;
    h->Damage(amount);
    return true;
}

}  // namespace engine
