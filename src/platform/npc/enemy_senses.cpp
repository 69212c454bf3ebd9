// EnemyBehaviour's senses: hearing, the cone and line of sight, the choice among the other side,
// and the memory of where the target was.
#include <cmath>

#include "platform/combat/noise.h"
#include "platform/core/transform.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/enemy_parts.h"
#include "platform/npc/player_health.h"
#include "platform/physics/physics_world.h"

namespace engine {

void EnemyBehaviour::hear(const Noise& noise) {
    if (dead_) return;
    if (behaviour == BehaviourKind::Passive) {
        threat_ = noise.position;
        calmAt_ = now() + tuning.passive.alarmSeconds;
        return;
    }
    if (sees_) return;
    // Friends of the player listen for the enemy's guns only; everyone else goes to look.
    if (friendly()) {
        auto* other = noise.source ? noise.source->getComponent<EnemyBehaviour>() : nullptr;
        if (!other || !other->hostile()) return;
    }
    lastKnown_ = noise.position;
    hasMemory_ = true;
    lastSeenTime_ = now();
}

bool EnemyBehaviour::canSee(const SceneObject& who, float distance) const {
    const glm::vec3 from = eye();
    const glm::vec3 aim =
        who.transform().position() + glm::vec3(0.0f, tuning.senses.aimHeight, 0.0f);
    // A target it is fighting is kept track of all round (it turns to follow it, or backs off
    // facing the way it goes); the cone is for noticing someone new.
    const bool tracking =
        &who == target_.get() && now() - lastSeenTime_ <= tuning.senses.reacquireSeconds && sees_;
    if (distance > closeAwareness && !tracking) {
        const glm::vec3 to = flat(aim - from);
        const glm::vec3 fwd = flat(transform().forward());
        const float len = glm::length(to) * glm::length(fwd);
        if (len > 1e-6f && glm::dot(to, fwd) / len < std::cos(glm::radians(sightAngle * 0.5f)))
            return false;
    }
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    if (!physics) return true;
    const glm::vec3 ray = aim - from;
    const float length = glm::length(ray);
    RaycastHit hit;
    if (!physics->raycast(from, ray, length, hit, static_cast<LayerMask>(sightMask), false,
                          &object()))
        return true;
    if (hit.object && rootOf(hit.object) == rootOf(&who)) return true;
    return hit.distance >= length - tuning.senses.sightSlack;
}

SceneObject* EnemyBehaviour::bestTarget(bool& seen) {
    seen = false;
    NpcWorld* w = npcs();
    if (!w) return nullptr;
    const glm::vec3 at = transform().position();
    SceneObject* best = nullptr;
    float bestDistance = sightRange;
    auto consider = [&](SceneObject& who) {
        const float d = glm::distance(at, who.transform().position());
        if (d > bestDistance) return;
        if (!canSee(who, d)) return;
        best = &who;
        bestDistance = d;
        seen = true;
    };
    if (!friendly())
        if (SceneObject* p = w->player()) {
            const PlayerHealth* h = w->playerHealth();
            if (!h || h->currentHealth > 0) consider(*p);
        }
    // Only the other side is looked at: a crowd of soldiers has only the player (and its friends)
    // to choose from, not each other.
    auto considerAll = [&](const std::vector<EnemyBehaviour*>& foes) {
        for (EnemyBehaviour* other : foes)
            if (other != this && !other->dead_) consider(other->object());
    };
    if (friendly())
        considerAll(w->hostiles());
    else if (behaviour == BehaviourKind::Passive)
        for (EnemyBehaviour* other : w->members()) {  // either side, in the order they came
            if (other != this && !other->dead_ && (other->friendly() || other->hostile()))
                consider(other->object());
        }
    else
        considerAll(w->friendlies());
    return best;
}

void EnemyBehaviour::perceive() {
    bool seen = false;
    SceneObject* who = bestTarget(seen);
    if (who && seen) {
        // A new sighting (a new target, or one lost for a while) waits out the reaction delay.
        if (who != target_.get() || now() - lastSeenTime_ > tuning.senses.reacquireSeconds)
            firstSeenTime_ = now();
        if (who != target_.get()) setTarget(who);
        sees_ = true;
        lastKnown_ = who->transform().position();
        lastSeenTime_ = now();
        hasMemory_ = true;
        return;
    }
    sees_ = false;
    windup_ = -1.0f;
    if (target_.get() && targetDead()) {
        setTarget(nullptr);
        hasMemory_ = false;
    }
    if (hasMemory_ && now() - lastSeenTime_ > memorySeconds) hasMemory_ = false;
}

}  // namespace engine
