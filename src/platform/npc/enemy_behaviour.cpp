// EnemyBehaviour, one part per file:
//   enemy_behaviour.cpp  fields, lifecycle, the per-frame update (clips, crouch, turning)
//   enemy_damage.cpp     damage and death: the hit reaction, the health bar, the fall
//   enemy_senses.cpp     hearing, sight, choosing a target, remembering it
//   enemy_minds.cpp      the decision each think: the passive, hostile and friendly minds
//   enemy_movement.cpp   moving on the mesh, holding ground in a crowd, cover, turning
//   enemy_attacks.cpp    shots and strikes, and how they reach their target
//   player_health.cpp    PlayerHealth and PlayerDamage, the player's side of the route
//   enemy_parts.h        what the parts share
#include "platform/npc/enemy_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_player.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/npc/enemy_parts.h"
#include "platform/npc/player_health.h"
#include "platform/reflect/describe.h"

namespace engine {

int EnemyBehaviour::death_counter = 0;

// ---------------------------------------------------------------- fields

void EnemyBehaviour::describe(Describe<EnemyBehaviour>& d) {
    d.field("behaviour", &EnemyBehaviour::behaviour)
        .field("attack", &EnemyBehaviour::attack)
        .field("health", &EnemyBehaviour::health)
        .field("healthBar", &EnemyBehaviour::healthBar)
        .field("healthFill", &EnemyBehaviour::healthFill)
        .field("animation", &EnemyBehaviour::animation)
        .field("muzzle", &EnemyBehaviour::muzzle)
        .field("sightRange", &EnemyBehaviour::sightRange)
        .field("sightAngle", &EnemyBehaviour::sightAngle)
        .field("closeAwareness", &EnemyBehaviour::closeAwareness)
        .field("eyeHeight", &EnemyBehaviour::eyeHeight)
        .field("hearing", &EnemyBehaviour::hearing)
        .field("memorySeconds", &EnemyBehaviour::memorySeconds)
        .field("reactionTime", &EnemyBehaviour::reactionTime)
        .field("sightMask", &EnemyBehaviour::sightMask)
        .field("walkSpeed", &EnemyBehaviour::walkSpeed)
        .field("runSpeed", &EnemyBehaviour::runSpeed)
        .field("engageDistance", &EnemyBehaviour::engageDistance)
        .field("keepDistance", &EnemyBehaviour::keepDistance)
        .field("followDistance", &EnemyBehaviour::followDistance)
        .field("wanderRadius", &EnemyBehaviour::wanderRadius)
        .field("hunter", &EnemyBehaviour::hunter)
        .field("attackDamage", &EnemyBehaviour::attackDamage)
        .field("attackRange", &EnemyBehaviour::attackRange)
        .field("fireRate", &EnemyBehaviour::fireRate)
        .field("hitChanceNear", &EnemyBehaviour::hitChanceNear)
        .field("hitChanceFar", &EnemyBehaviour::hitChanceFar)
        .field("reach", &EnemyBehaviour::reach)
        .field("strikeInterval", &EnemyBehaviour::strikeInterval)
        .field("strikeWindup", &EnemyBehaviour::strikeWindup)
        .field("noiseRadius", &EnemyBehaviour::noiseRadius)
        .field("shotMask", &EnemyBehaviour::shotMask)
        .field("tuning", &EnemyBehaviour::tuning)
        .field("onShoot", &EnemyBehaviour::onShoot)
        .field("onHurt", &EnemyBehaviour::onHurt)
        .field("onDeath", &EnemyBehaviour::onDeath)
        .handler("ApplyDamage", &EnemyBehaviour::ApplyDamage)
        .handler("SetBehaviour", &EnemyBehaviour::SetBehaviour)
        .shared("death_counter", &EnemyBehaviour::death_counter);
}
DEFINE_COMPONENT(EnemyBehaviour)

// ---------------------------------------------------------------- lifecycle

void EnemyBehaviour::onEnabled() {
    if (dead_) return;
    agent_ = getComponent<NavMeshAgent>();
    playerDamage_ = getComponent<PlayerDamage>();
    if (NpcWorld* w = npcs()) {
        if (!placed_) {
            // A character never appears inside another or inside a prop: two spawns at one point,
            // or a point a prop was put on, move it to the nearest free place on the mesh.
            placed_ = true;
            const float radius = agent_ ? agent_->radius : 0.4f;
            transform().setPosition(w->freePlace(object(), transform().position(), radius));
        }
        w->add(*this);
        registered_ = true;
    }
}

void EnemyBehaviour::onDisabled() {
    if (registered_)
        if (NpcWorld* w = npcs()) w->remove(*this);
    registered_ = false;
}

void EnemyBehaviour::destroyed() {
    onDisabled();
}

void EnemyBehaviour::started() {
    maxHealth_ = std::max(health, 1);
    home_ = transform().position();
    // Spread the thinking of many characters over the frames instead of all in one.
    const float phase = std::fmod(static_cast<float>(id().index) * 0.6180339f, 1.0f);
    nextThink_ = now() + phase * tuning.senses.thinkSeconds;
    nextWander_ = now() + double{tuning.passive.firstWanderSeconds} +
                  double{tuning.passive.firstWanderSpread} * phase;
    if (hunter && hostile())
        if (NpcWorld* w = npcs())
            if (SceneObject* p = w->player()) {
                lastKnown_ = p->transform().position();
                hasMemory_ = true;
                lastSeenTime_ = now();
            }
    updateHealthBar();
}

void EnemyBehaviour::SetBehaviour(int kind) {
    behaviour = static_cast<BehaviourKind>(std::clamp(kind, 0, 4));
    setTarget(nullptr);
    sees_ = false;
    if (registered_)
        if (NpcWorld* w = npcs()) w->regroup();  // it has changed sides
}

void EnemyBehaviour::setTarget(SceneObject* who) {
    target_ = who;
    targetNpc_ = who ? who->getComponent<EnemyBehaviour>() : nullptr;
    targetHealth_ = who && !targetNpc_ ? who->getComponent<PlayerHealth>() : nullptr;
}

bool EnemyBehaviour::targetDead() const {
    if (const EnemyBehaviour* npc = targetNpc_.get()) return npc->isDead();
    if (const PlayerHealth* h = targetHealth_.get()) return h->currentHealth <= 0;
    return false;
}

glm::vec3 EnemyBehaviour::eye() const {
    // Behind cover it crouches: its eyes are below the top of a crate.
    const float h = state_ == NpcState::Cover ? eyeHeight * tuning.cautious.crouchShare : eyeHeight;
    return transform().position() + glm::vec3(0.0f, h, 0.0f);
}

void EnemyBehaviour::crouch(bool down) {
    if (crouched_ == down) return;
    crouched_ = down;
    if (AnimationPlayer* a = animation.get()) {
        glm::vec3 s = a->transform().localScale();
        s.y = down ? tuning.cautious.crouchShare : 1.0f;
        a->transform().setLocalScale(s);
    }
}

void EnemyBehaviour::update() {
    if (dead_) return;
    const float dt = runtime().clock().deltaTime();
    if (dt <= 0.0f) return;
    if (muzzleShown_ > 0.0f) {
        muzzleShown_ -= dt;
        if (muzzleShown_ <= 0.0f)
            if (SceneObject* m = muzzle.get()) m->setActive(false);
    }
    if (staggered_ > 0.0f) staggered_ -= dt;
    if (now() >= nextThink_) {
        think(tuning.senses.thinkSeconds);
        nextThink_ = std::max(nextThink_ + tuning.senses.thinkSeconds, now());
    }
    attackIfReady(dt);
    crouch(state_ == NpcState::Cover &&
           flatDistance(transform().position(), coverPoint_) < tuning.cautious.crouchWithin);

    const float speed =
        agent_ && agent_->isActiveAndEnabled() ? glm::length(flat(agent_->velocity())) : 0.0f;
    if (staggered_ > 0.0f)
        playClip("hit");
    else if (speed > tuning.movement.runClipSpeed)
        playClip("run");
    else if (speed > tuning.movement.walkClipSpeed)
        playClip("walk");
    else if (sees_ && state_ == NpcState::Engage && behaviour != BehaviourKind::Passive)
        playClip("shoot");
    else
        playClip("idle");
}

void EnemyBehaviour::lateUpdate() {
    if (dead_) return;
    const float dt = runtime().clock().deltaTime();
    if (dt <= 0.0f) return;
    // After the agents moved (they face where they walk): one that sees its target faces it, one
    // that stands where it searches looks round.
    SceneObject* t = target_.get();
    if (sees_ && t && state_ != NpcState::Flee && state_ != NpcState::Cover)
        faceTowards(t->transform().position(), dt);
    else if (state_ == NpcState::Search &&
             flatDistance(transform().position(), lastKnown_) <= tuning.senses.lookRoundWithin)
        transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), tuning.senses.lookRoundRate * dt,
                           Space::World);
}

void EnemyBehaviour::playClip(const char* name) {
    AnimationPlayer* a = animation.get();
    if (!a || clip_ == name) return;
    clip_ = name;
    if (a->clip(name)) a->CrossFade(name, tuning.movement.clipFadeSeconds);
}

}  // namespace engine
