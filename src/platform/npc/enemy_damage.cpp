// EnemyBehaviour's damage and death: a hit takes whole hit points, staggers the character and tells
// it where the hit came from; the death runs once (the counter, the character's own death, the
// report to the game, the removal).
#include <algorithm>
#include <cmath>

#include "platform/animation/animation_player.h"
#include "platform/combat/deaths.h"
#include "platform/core/saturate.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/enemy_parts.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace engine {

void EnemyBehaviour::takeDamage(const Hit& hit) {
    if (!(hit.amount > 0.0f)) return;  // NaN too: no hit at all
    // Whole hit points: a hit that lands takes at least one.
    const int amount = std::max(1, saturatingInt(std::round(hit.amount)));
    std::optional<TargetType> type = TargetType::NonAITarget;
    if (hit.fromPlayer)
        type = TargetType::Player;
    else if (hit.attacker && hit.attacker->object().getComponent<EnemyBehaviour>())
        type = TargetType::AI;
    Damage(amount, type, hit.attacker, saturatingInt(hit.force));
}

void EnemyBehaviour::Damage(int amount, std::optional<TargetType> attackerType, Transform* attacker,
                            int) {
    health = saturatingSub(health, amount);
    if (dead_) return;
    updateHealthBar();
    onHurt.invoke(Arg(amount));
    if (health <= 0) {
        die(attackerType, attacker);
        return;
    }
    // The hit reaction: a stagger, and it knows where the hit came from.
    staggered_ = tuning.hits.staggerSeconds;
    clip_.clear();
    if (attacker) {
        const glm::vec3 from = attacker->position();
        if (behaviour == BehaviourKind::Passive) {
            threat_ = from;
            calmAt_ = now() + tuning.passive.alarmSeconds;
        } else if (!sees_) {
            lastKnown_ = from;
            hasMemory_ = true;
            lastSeenTime_ = now();
        }
    }
}

void EnemyBehaviour::updateHealthBar() {
    const float left =
        std::clamp(static_cast<float>(health) / static_cast<float>(maxHealth_), 0.0f, 1.0f);
    if (SceneObject* fill = healthFill.get()) {
        // Shrinks towards its left end, as a bar does.
        Transform& tr = fill->transform();
        if (!barWidth_) {
            barWidth_ = tr.localScale().x;
            barLeft_ = tr.localPosition().x - *barWidth_ * 0.5f;
        }
        glm::vec3 s = tr.localScale();
        s.x = *barWidth_ * left;
        tr.setLocalScale(s);
        glm::vec3 p = tr.localPosition();
        p.x = barLeft_ + s.x * 0.5f;
        tr.setLocalPosition(p);
        if (auto* image = fill->getComponent<Image>()) image->setFillAmount(left);
    }
}

Task EnemyBehaviour::fall(glm::vec3 away) {
    // Falls away from the blow onto the ground and lies there: a turn about the horizontal axis
    // across the blow, pivoting at the feet, then nothing moves it again.
    Transform& tr = transform();
    const glm::quat from = tr.rotation();
    glm::vec3 dir = flat(away);
    if (glm::dot(dir, dir) < 1e-6f) dir = -flat(tr.forward());
    if (glm::dot(dir, dir) < 1e-6f) dir = {0.0f, 0.0f, -1.0f};
    dir = glm::normalize(dir);
    const glm::vec3 axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), dir);
    const glm::quat to = glm::angleAxis(glm::radians(tuning.hits.fallAngle), axis) * from;
    const glm::vec3 start = tr.position();
    const float fallSeconds = tuning.hits.fallSeconds;
    for (float t = 0.0f; t < fallSeconds;) {
        co_await nextFrame();
        t += runtime().clock().deltaTime();
        const float k = std::min(t / fallSeconds, 1.0f);
        const float eased = k * k;  // gathers speed as it goes over
        tr.setRotation(glm::slerp(from, to, eased));
        tr.setPosition(start + glm::vec3(0.0f, tuning.hits.fallLift * eased, 0.0f));
    }
}

void EnemyBehaviour::die(std::optional<TargetType>, Transform* attacker) {
    dead_ = true;
    // 1. the counter the level controller compares with its total: enemies only, so a bystander
    // or a companion shot by mistake never brings a level closer to its end
    const Death::Kind kind = hostile()                             ? Death::Kind::Enemy
                             : behaviour == BehaviourKind::Passive ? Death::Kind::Civilian
                                                                   : Death::Kind::Friend;
    if (kind == Death::Kind::Enemy) ++death_counter;
    // 2. the package's own death behaviour
    state_ = NpcState::Dead;
    sees_ = false;
    setTarget(nullptr);
    if (NavMeshAgent* a = agent_.get()) a->setEnabled(false);
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) c->setEnabled(false);
    if (SceneObject* bar = healthBar.get()) bar->setActive(false);
    if (SceneObject* m = muzzle.get()) m->setActive(false);
    if (AnimationPlayer* a = animation.get()) {
        if (a->clip("die"))
            a->Play("die");
        else
            a->Stop();
    }
    if (!animation || !animation->clip("die"))
        startSequence(
            fall(attacker ? transform().position() - attacker->position() : glm::vec3(0.0f)));
    onDisabled();
    onDeath.invoke();
    // 3. and 4. what the death is worth (coins, the player's health) is the game's to say
    reportDeath({kind, &object()});
    // 5. the body goes after a while
    runtime().world().destroy(object(), kRemoveAfterSeconds);
}

}  // namespace engine
