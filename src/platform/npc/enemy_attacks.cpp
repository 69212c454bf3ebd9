// EnemyBehaviour's attacks: when a shot or a strike is ready, where a shot goes and whether it
// lands, and the route by which it hurts another character or the player.
#include <algorithm>
#include <cmath>

#include "platform/combat/noise.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/enemy_parts.h"
#include "platform/npc/player_health.h"
#include "platform/physics/physics_world.h"

namespace engine {

void EnemyBehaviour::attackIfReady(float dt) {
    const AttackTuning& k = tuning.attacks;
    cooldown_ -= dt;
    if (behaviour == BehaviourKind::Passive || state_ == NpcState::Cover || staggered_ > 0.0f) {
        windup_ = -1.0f;
        return;
    }
    SceneObject* t = target_.get();
    if (!t || !sees_ || targetDead()) {
        windup_ = -1.0f;
        return;
    }
    if (now() - firstSeenTime_ < reactionTime) return;
    const glm::vec3 at = transform().position();
    const glm::vec3 there = t->transform().position();
    const glm::vec3 to = flat(there - at);
    const float len = glm::length(to);
    const float facing =
        len > 1e-4f
            ? glm::dot(to / len, glm::normalize(flat(transform().forward()) + glm::vec3(1e-6f)))
            : 1.0f;
    if (attack == AttackStyle::Melee) {
        if (windup_ >= 0.0f) {
            windup_ -= dt;
            if (windup_ < 0.0f && len <= reach + k.strikeReachSlack) {
                strike(*t);
                cooldown_ = strikeInterval;
            }
            return;
        }
        if (len <= reach && cooldown_ <= 0.0f && facing > k.facingToStrike) {
            windup_ = strikeWindup;
            clip_.clear();
            playClip("shoot");
        }
        return;
    }
    const float d = glm::distance(eye(), there + glm::vec3(0.0f, tuning.senses.aimHeight, 0.0f));
    if (d <= attackRange && cooldown_ <= 0.0f && facing > k.facingToShoot) {
        shoot(*t);
        cooldown_ = (1.0f / std::max(fireRate, 0.01f)) *
                    runtime().random().range(k.fireIntervalLow, k.fireIntervalHigh);
    }
}

void EnemyBehaviour::shoot(SceneObject& at) {
    const AttackTuning& k = tuning.attacks;
    SceneObject* m = muzzle.get();
    const glm::vec3 origin = m ? m->transform().position() : eye();
    const glm::vec3 aim =
        at.transform().position() + glm::vec3(0.0f, tuning.senses.aimHeight, 0.0f);
    const float d = glm::distance(origin, aim);
    // The hit chance falls with distance from near to far; on the move it is worse still.
    const float far = std::clamp(
        (d - k.nearDistance) / std::max(attackRange - k.nearDistance, 0.01f), 0.0f, 1.0f);
    float chance = hitChanceNear + (hitChanceFar - hitChanceNear) * far;
    if (NavMeshAgent* a = agent_.get(); a && glm::length(flat(a->velocity())) > k.movingSpeed)
        chance *= k.movingAccuracy;
    Random& r = runtime().random();
    glm::vec3 dir = aim - origin;
    if (r.value() >= chance) {
        // A miss goes past the target, to one side and up or down.
        glm::vec3 side = glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f));
        side = glm::dot(side, side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
        const float sign = r.value() < 0.5f ? -1.0f : 1.0f;
        dir = aim + side * (sign * r.range(k.missSideLow, k.missSideHigh)) +
              glm::vec3(0.0f, r.range(k.missRiseLow, k.missRiseHigh), 0.0f) - origin;
    }
    ++shots_;
    const bool onTarget = dir == aim - origin;
    RaycastHit hit;
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    const bool struck =
        physics && physics->raycast(origin, dir, attackRange * k.shotReach, hit,
                                    static_cast<LayerMask>(shotMask), false, &object());
    // It lands when the first thing the shot meets is the target, or when a shot on target meets
    // nothing before it (a target without a body of its own).
    if ((struck && hit.object && rootOf(hit.object) == rootOf(&at)) ||
        (onTarget && (!struck || hit.distance >= d - k.shotSlack)))
        hurt(at, attackDamage);
    if (m) {
        m->setActive(true);
        muzzleShown_ = k.muzzleFlashSeconds;
    }
    onShoot.invoke();
    makeNoise({origin, noiseRadius, &object(), false});
}

void EnemyBehaviour::strike(SceneObject& at) {
    hurt(at, attackDamage);
    onShoot.invoke();
    makeNoise({transform().position(), tuning.attacks.strikeNoiseRadius, &object(), false});
}

void EnemyBehaviour::hurt(SceneObject& who, int amount) {
    if (auto* npc = who.getComponent<EnemyBehaviour>()) {
        Hit hit;
        hit.amount = static_cast<float>(amount);
        hit.attacker = &transform();
        hit.attackerPosition = transform().position();
        hit.direction =
            glm::normalize(who.transform().position() - transform().position() + glm::vec3(1e-6f));
        hit.melee = attack == AttackStyle::Melee;
        npc->takeDamage(hit);
        return;
    }
    // The player is reached only through the player-damage route, so the scene's events fire.
    if (PlayerDamage* route = playerDamage_.get()) {
        route->Hurt(amount);
    } else if (!warnedNoRoute_) {
        warnedNoRoute_ = true;
        Log::warning("the enemy on '" + object().path() +
                     "' has no PlayerDamage: its attacks do not reach the player");
    }
}

}  // namespace engine
