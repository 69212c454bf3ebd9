#pragma once
// A weapon hit volume of the melee character: an enemy of the enemy AI whose behaviour kind is the
// one this volume targets takes a fixed amount of damage each time it enters. The amount is drawn
// once, when the volume starts.
#include "platform/core/component.h"
#include "platform/npc/enemy_behaviour.h"

namespace player {

class PlayerAttack : public engine::Component {
    COMPONENT(PlayerAttack)
public:
    engine::BehaviourKind TargetBehaviour = engine::BehaviourKind::Passive;
    int damage = 5;
    int MinDamage = 5;   // included
    int MaxDamage = 10;  // excluded

    static constexpr int kRagdollForce = 200;

protected:
    void started() override;
    void triggerEnter(const engine::TriggerEvent& e) override;
};

}  // namespace player
