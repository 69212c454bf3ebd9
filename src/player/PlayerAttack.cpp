/*
 * Rolls one damage amount at start and deals it from a trigger volume, passing over whatever has
 * no enemy behaviour or is of another kind.
 */
#include "player/PlayerAttack.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_types.h"
#include "platform/reflect/describe.h"

namespace player {

void PlayerAttack::describe(engine::Describe<PlayerAttack>& d) {
    d.field("TargetBehaviour", &PlayerAttack::TargetBehaviour)
        .field("damage", &PlayerAttack::damage)
        .field("MinDamage", &PlayerAttack::MinDamage)
        .field("MaxDamage", &PlayerAttack::MaxDamage);
}
DEFINE_COMPONENT(PlayerAttack)

void PlayerAttack::started() {
    // Replaces the field's initial value; limits of 5 and 10 give 5 to 9.
    damage = runtime().random().range(MinDamage, MaxDamage);
}

void PlayerAttack::triggerEnter(const engine::TriggerEvent& e) {
    if (!e.otherObject) return;
    auto* ai = e.otherObject->getComponent<engine::EnemyBehaviour>();
    if (!ai) return;
    // Read at entry only: an enemy that changes to the targeted kind while inside is not hurt
    // until it enters again.
    if (ai->currentBehaviour() != TargetBehaviour) return;
    // The attacker is the character that carries the volume: the top of the volume's hierarchy.
    ai->Damage(damage, engine::TargetType::Player, &object().root()->transform(), kRagdollForce);
}

}  // namespace player
