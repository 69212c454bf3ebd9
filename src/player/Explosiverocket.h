#pragma once
// An explosive charge: a rocket's warhead, a barrel, a thrown grenade, a mine's charge. Damage
// wears its hit points down; at none left it waits `damageDelay`, flashes, sounds, and deals blast
// damage falling off with distance to what is within `radius` and in plain sight (a ray from the
// charge must meet the target's own collider first), pushes the physics bodies there, and then
// goes back to the object pool or away. The damage falls off with the distance to a target's
// placement; the sight ray is aimed at the middle of its collider, which is its placement for most
// props and the middle of the body for a character placed at its feet.
//
// Who is hurt, by the layer of the target's object: 0 (props) the first receiver of breakable,
// falling apple, other explosive, mine; 11 the player; 13 an enemy (its enemy receiver, and
// independently its body part). Any other layer is pushed, not hurt. A blast that hurt anything
// on those layers destroys the charge's object at the end of that frame; one that hurt nothing
// waits until its sound has stopped, then returns to the pool slot `objectPoolIndex` (0: not
// pooled), or takes off the marks and arrows stuck in it and destroys itself.
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/fps/layers.h"
#include "platform/fps/receivers.h"
#include "platform/fps/weapon_effects.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace player {

class Explosiverocket : public engine::ExplosiveObject {
    COMPONENT(Explosiverocket)
public:
    engine::Ref<engine::WeaponEffects> WeaponEffectsComponent;
    float hitPoints = 100.0f;
    float initialHitPoints = 100.0f;
    float explosionDamage = 200.0f;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0.0f;
    float blastForce = 15.0f;
    float radius = 7.0f;
    engine::Layers blastMask;
    engine::Layers obstructionMask;  // the sight ray uses the default layers instead
    engine::Transform* myTransform = nullptr;
    bool detonated = false;
    bool audioPlayed = false;
    int objectPoolIndex = 0;
    engine::Ref<engine::AudioSource> aSource;
    engine::Collider* hitCollider = nullptr;
    engine::RigidBody* hitRigidbody = nullptr;

    void ApplyDamage(float damage) override;
    void ResetExplosiveObject();
    float remainingHitPoints() const override { return hitPoints; }
    bool alive() const override { return !detonated; }

    engine::Task Detonate();
    engine::Task DetectDestroyed();

protected:
    void started() override;

private:
    void setMeshShown(bool shown);
};

}  // namespace player
