#pragma once
// What the first-person layer's weapons and blasts can hurt besides the player: breakable props,
// fruit that falls when hit, explosive charges, mines, the layer's own enemies and the body parts
// they are made of. Every one is a DamageReceiver (combat/damage.h), so a bullet, a blade and a
// blast reach each in the same way; each also keeps the operation a blast calls on it by kind.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/combat/damage.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace engine {

class RigidBody;
class AudioSource;

// A crate, a bottle, a window: breaks after `hitPoints` of damage. What it breaks into (set in
// the scene, usually an inactive object beside it) is shown in its place; the object itself goes.
class BreakableObject : public Component, public DamageReceiver {
    COMPONENT(BreakableObject)
public:
    float hitPoints = 50.0f;
    ObjectRef brokenObject;
    std::shared_ptr<AudioClip> breakSound;

    void ApplyDamage(float damage);
    void takeDamage(const Hit& hit) override { ApplyDamage(hit.amount); }
    bool alive() const override { return !broken_; }
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

// Fruit hanging in a tree, held by a kinematic body: the first hit lets it fall.
class FallingApple : public Component, public DamageReceiver {
    COMPONENT(FallingApple)
public:
    void ApplyDamage(float damage);
    void takeDamage(const Hit& hit) override { ApplyDamage(hit.amount); }
    bool alive() const override { return !fallen_; }
    bool fallen() const { return fallen_; }

private:
    bool fallen_ = false;
};

// The charge of an explosive object (a barrel, a rocket, a thrown grenade): damage wears it down
// and at none left it blows up. The game's charges derive from this, so the layer can hand them
// damage without knowing how they blow up.
class ExplosiveObject : public Component, public DamageReceiver {
public:
    virtual void ApplyDamage(float damage) = 0;
    virtual float remainingHitPoints() const = 0;
    void takeDamage(const Hit& hit) override { ApplyDamage(hit.amount); }
};

// A mine: a body entering its trigger volume (on the layers of `triggerLayers`), or any damage,
// sets off the explosive charge on its object or on one of its parents.
class Mine : public Component, public DamageReceiver {
    COMPONENT(Mine)
public:
    std::vector<int> triggerLayers{layer::kPlayer, layer::kEnemies};

    void ApplyDamage(float damage);
    void takeDamage(const Hit& hit) override { ApplyDamage(hit.amount); }
    bool alive() const override { return !tripped_; }

protected:
    void triggerEnter(const TriggerEvent& e) override;

private:
    void trip();
    bool tripped_ = false;
};

// An enemy of the first-person layer itself (a target, a guard without the enemy AI): hit points,
// a fall on death when it dies as a ragdoll (its rigid body let go and pushed along the killing
// hit), and with a death sound set, a ragdoll death cries out where the enemy fell and is reported
// to the game as a kill (combat/deaths.h), which pays for it. It is removed `removeAfter` seconds
// later.
class EnemyDamageReceiver : public Component, public DamageReceiver {
    COMPONENT(EnemyDamageReceiver)
public:
    float hitPoints = 100.0f;
    bool ragdoll = true;
    std::shared_ptr<AudioClip> deathSound;
    float removeAfter = 5.0f;

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                     Transform* attacker, bool isPlayer, bool isExplosion, RigidBody* hitBody,
                     float bodyForce);
    void takeDamage(const Hit& hit) override;
    bool alive() const override { return !dead_; }
    bool dead() const { return dead_; }

private:
    void die(const glm::vec3& direction, RigidBody* hitBody, float bodyForce);
    bool dead_ = false;
};

// A collider of an enemy's body (head, chest, a limb): hands what hits it, scaled by
// `damageMultiplier`, to the enemy that owns it (the first receiver among its parents that is not
// a body part), whichever layer that enemy belongs to.
class BodyPartReceiver : public Component, public DamageReceiver {
    COMPONENT(BodyPartReceiver)
public:
    float damageMultiplier = 1.0f;

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                     Transform* attacker, bool isPlayer, bool isExplosion);
    void takeDamage(const Hit& hit) override;
    bool alive() const override;

private:
    DamageReceiver* owner() const;
};

}  // namespace engine
