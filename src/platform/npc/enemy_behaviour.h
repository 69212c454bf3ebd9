#pragma once
// The enemy AI: one component per non-player character, beside its navigation agent and its
// kinematic capsule. It sees (a cone and a line-of-sight ray), hears (gunshots and blasts within
// their radius), remembers where it last saw its target, moves on the navigation mesh and attacks:
// ranged characters shoot with a fire rate, a reaction delay and a hit chance that falls with
// distance; melee characters strike within reach. It is a DamageReceiver: every hit, from the
// player's guns and blades, blasts or other characters, arrives through the damage entry point.
//
// What each behaviour kind does (a player can tell them apart):
//   Passive    never attacks; wanders near home and runs from gunfire and from the player close by.
//   Cautious   shoots from afar: keeps its distance, backs off when rushed, hides behind cover
//              between bursts and leans out to fire.
//   Companion  follows the player and shoots hostile characters; never hurts the player.
//   Aggressive closes in (melee ones to striking reach) and attacks the player and companions.
//   Pet        stays at the player's heel and bites hostile characters within reach.
//
// Death handling, in this order and once per character however many hits follow:
//   1. death_counter + 1, for a hostile character only (a passive bystander, a companion or a
//   pet is no enemy)   2. own death behaviour (stops the AI, the agent and the colliders, hides
//   the health bar, plays the fall)   3. the death reported to the game (combat/deaths.h), whose
//   rules pay for it   4. the object is destroyed 3 seconds later
//
// The parts are in files of their own (the index at the top of enemy_behaviour.cpp): fields and
// lifecycle | damage and death | senses | minds | movement | attacks.
#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/combat/damage.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/npc/npc_tuning.h"
#include "platform/physics/physics_types.h"
#include "platform/reflect/event.h"

namespace engine {

class AnimationPlayer;
class NavMeshAgent;
class PlayerDamage;
class PlayerHealth;
struct Noise;

enum class BehaviourKind { Passive = 0, Cautious = 1, Companion = 2, Aggressive = 3, Pet = 4 };
enum class TargetType { Player = 0, AI = 1, NonAITarget = 2 };
enum class AttackStyle { Ranged = 0, Melee = 1 };

template <class E>
struct EnumNames;
template <>
struct EnumNames<BehaviourKind> {
    static constexpr std::array names{"Passive", "Cautious", "Companion", "Aggressive", "Pet"};
};
template <>
struct EnumNames<AttackStyle> {
    static constexpr std::array names{"Ranged", "Melee"};
};

// What the character is doing; for tests, tools and the animation it plays.
enum class NpcState { Idle, Wander, Flee, Follow, Engage, Cover, Search, Return, Dead };

class EnemyBehaviour : public Component, public DamageReceiver {
    COMPONENT(EnemyBehaviour)
public:
    // Hostile characters killed since the level controller last reset it; lives as long as the
    // process.
    static int death_counter;

    static constexpr float kRemoveAfterSeconds = 3.0f;

    // --- set in the scene
    BehaviourKind behaviour = BehaviourKind::Aggressive;
    AttackStyle attack = AttackStyle::Ranged;
    int health = 100;
    ObjectRef healthBar;             // hidden for good on death
    ObjectRef healthFill;            // scaled along x with the health left
    Ref<AnimationPlayer> animation;  // clips "idle", "walk", "run", "shoot", "hit", "die"
    ObjectRef muzzle;                // shots leave from here; shown for a moment after each shot

    // Senses.
    float sightRange = 25.0f;
    float sightAngle = 120.0f;    // degrees, the whole cone
    float closeAwareness = 2.5f;  // noticed all round within this distance
    float eyeHeight = 1.6f;
    float hearing = 1.0f;        // 0: deaf; noises are heard within radius x hearing
    float memorySeconds = 8.0f;  // how long a lost target is searched for
    float reactionTime = 0.5f;   // from first sight to the first attack
    int sightMask = static_cast<int>(kDefaultRaycastLayers);  // what blocks its view

    // Movement.
    float walkSpeed = 1.8f;
    float runSpeed = 4.0f;
    float engageDistance = 7.0f;  // Aggressive and Companion stop this near (melee: reach)
    float keepDistance = 12.0f;   // Cautious backs off inside this
    float followDistance = 3.0f;  // Companion and Pet stay this near the player
    float wanderRadius = 6.0f;
    bool hunter = false;  // knows roughly where the player is: walks into the fight

    // Attacks.
    int attackDamage = 5;
    float attackRange = 30.0f;    // farthest shot
    float fireRate = 2.0f;        // shots per second
    float hitChanceNear = 0.85f;  // within 5 units
    float hitChanceFar = 0.15f;   // at attackRange
    float reach = 1.8f;           // melee
    float strikeInterval = 1.0f;
    float strikeWindup = 0.35f;
    float noiseRadius = 25.0f;                               // how far its own shots are heard
    int shotMask = static_cast<int>(kDefaultRaycastLayers);  // what its shots hit

    // The rest of its ranges, times, speeds and angles, per behaviour kind (npc_tuning.h).
    NpcTuning tuning;

    Event onShoot;
    Event onHurt;  // handed the damage amount
    Event onDeath;

    // --- the damage entry point: subtracts the hit; at 0 or below the death handling runs (once).
    void Damage(int amount, std::optional<TargetType> attackerType, Transform* attacker,
                int ragdollForce);
    // The same hit by name, from a message or a scenario: a player's hit without an attacker.
    void ApplyDamage(int amount) { Damage(amount, TargetType::Player, nullptr, 0); }
    void takeDamage(const Hit& hit) override;
    bool alive() const override { return !dead_; }

    BehaviourKind currentBehaviour() const { return behaviour; }
    void SetBehaviour(int kind);
    bool isDead() const { return dead_; }
    bool hostile() const {
        return behaviour == BehaviourKind::Aggressive || behaviour == BehaviourKind::Cautious;
    }
    bool friendly() const {
        return behaviour == BehaviourKind::Companion || behaviour == BehaviourKind::Pet;
    }

    // --- what it knows, for tests and tools
    NpcState state() const { return state_; }
    SceneObject* target() const { return target_.get(); }
    bool seesTarget() const { return sees_; }
    bool remembers() const { return hasMemory_; }
    const glm::vec3& lastKnownPosition() const { return lastKnown_; }
    int shotsFired() const { return shots_; }
    glm::vec3 eye() const;
    // Told of a noise by the AI's hearing (NpcWorld).
    void hear(const Noise& noise);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void started() override;
    void update() override;
    void lateUpdate() override;
    void destroyed() override;

private:
    // senses
    void think(float dt);
    void perceive();
    bool canSee(const SceneObject& who, float distance) const;
    SceneObject* bestTarget(bool& sees);
    void rememberTarget(SceneObject& who);
    // The target and, looked up once when it is chosen, what tells whether it is dead.
    void setTarget(SceneObject* who);
    bool targetDead() const;
    // minds
    void mindPassive();
    void mindHostile();
    void mindFriendly();
    void searchOrGiveUp();
    // movement
    void moveTo(const glm::vec3& point, float speed);
    void stop();
    bool holdsGround(const glm::vec3& at);
    bool arrived(float within) const;
    glm::vec3 pointOnMesh(const glm::vec3& near, bool& ok) const;
    bool findCover(const glm::vec3& threat, glm::vec3& out) const;
    void faceTowards(const glm::vec3& point, float dt);
    void crouch(bool down);
    void playClip(const char* name);
    // attacks
    void attackIfReady(float dt);
    void shoot(SceneObject& at);
    void strike(SceneObject& at);
    void hurt(SceneObject& who, int amount);
    // death
    void die(std::optional<TargetType> attackerType, Transform* attacker);
    Task fall(glm::vec3 away);
    void updateHealthBar();

    NpcState state_ = NpcState::Idle;
    bool dead_ = false;
    bool registered_ = false;
    bool placed_ = false;
    int maxHealth_ = 100;
    Ref<NavMeshAgent> agent_;
    Ref<PlayerDamage> playerDamage_;
    glm::vec3 home_{0.0f};

    ObjectRef target_;
    Ref<EnemyBehaviour> targetNpc_;
    Ref<PlayerHealth> targetHealth_;
    bool sees_ = false;
    bool hasMemory_ = false;
    glm::vec3 lastKnown_{0.0f};
    double lastSeenTime_ = -1e9;
    double firstSeenTime_ =
        -1e9;  // start of the current sighting: the reaction delay runs from here
    double nextThink_ = 0.0;
    double searchUntil_ = 0.0;
    double calmAt_ = 0.0;  // Passive: runs until then
    glm::vec3 threat_{0.0f};
    double coverUntil_ = 0.0;  // Cautious: hidden until then, then leans out
    double peekUntil_ = 0.0;
    glm::vec3 coverPoint_{0.0f};
    glm::vec3 firePoint_{0.0f};
    bool hasCover_ = false;
    double nextWander_ = 0.0;
    glm::vec3 headwayFrom_{0.0f};  // where it stood when it last made headway towards its target
    double headwaySince_ = -1.0;
    double holdUntil_ = 0.0;

    float cooldown_ = 0.0f;
    float windup_ = -1.0f;  // melee: seconds until the strike lands; < 0 when not striking
    float muzzleShown_ = 0.0f;
    float staggered_ = 0.0f;  // hit reaction: stands still this long
    int shots_ = 0;
    std::string clip_;
    std::optional<float> barWidth_;
    float barLeft_ = 0.0f;
    bool warnedNoRoute_ = false;
    bool crouched_ = false;
};

}  // namespace engine
