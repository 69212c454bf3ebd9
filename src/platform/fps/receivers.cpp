/*
 * Turns damage into what each kind of target does with it: a prop is swapped for its pieces, an
 * apple drops, a mine sets off a charge, an enemy falls and is removed, a body part passes the hit
 * on. takeDamage is the common way in and leads to each class's own ApplyDamage, except on a body
 * part, where ApplyDamage packs its arguments into a Hit and calls takeDamage. The targets that
 * break, fall, trip or die keep a flag that is set once, makes later damage do nothing and is what
 * alive reports.
 */
#include "platform/fps/receivers.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/combat/deaths.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"

namespace engine {

namespace {

// Plays a clip from the object's own audio source, giving it one when it has none.
void playOn(SceneObject& o, const std::shared_ptr<AudioClip>& clip) {
    // Checked first, so that an object without a clip is not given an audio source for nothing.
    if (!clip) return;
    auto* source = o.getComponent<AudioSource>();
    if (!source) source = o.addComponent<AudioSource>();
    source->PlayOneShot(clip);
}

}  // namespace

// ---------------------------------------------------------------- breakable object

void BreakableObject::describe(Describe<BreakableObject>& d) {
    d.field("hitPoints", &BreakableObject::hitPoints)
        .field("brokenObject", &BreakableObject::brokenObject)
        .field("breakSound", &BreakableObject::breakSound)
        .handler("ApplyDamage", &BreakableObject::ApplyDamage);
}
DEFINE_COMPONENT(BreakableObject)

void BreakableObject::ApplyDamage(float damage) {
    if (broken_) return;
    hitPoints -= damage;
    // Reaching exactly zero breaks it: 50 hit points and 50 damage leave 0 and go on.
    if (hitPoints > 0.0f) return;
    broken_ = true;
    if (SceneObject* pieces = brokenObject.get()) {
        // The pieces leave their parent and take this object's place and rotation before they are
        // shown, so they do not appear for a moment where they were kept.
        pieces->setParent(nullptr, true);
        pieces->transform().setPosition(transform().position());
        pieces->transform().setRotation(transform().rotation());
        pieces->setActive(true);
        // Played from the pieces because this object is destroyed just below; with no brokenObject
        // set, no sound is played.
        playOn(*pieces, breakSound);
    }
    runtime().world().destroy(object());
}

// ---------------------------------------------------------------- falling apple

void FallingApple::describe(Describe<FallingApple>& d) {
    d.handler("ApplyDamage", &FallingApple::ApplyDamage);
}
DEFINE_COMPONENT(FallingApple)

void FallingApple::ApplyDamage(float) {
    // The amount of damage does not matter, and later hits leave the body to the physics.
    if (fallen_) return;
    fallen_ = true;
    if (auto* body = getComponent<RigidBody>()) {
        body->setKinematic(false);  // made again at the next step, now moved by physics
        body->setUseGravity(true);
    }
}

// ---------------------------------------------------------------- mine

void Mine::describe(Describe<Mine>& d) {
    d.field("triggerLayers", &Mine::triggerLayers).handler("ApplyDamage", &Mine::ApplyDamage);
}
DEFINE_COMPONENT(Mine)

void Mine::ApplyDamage(float) {
    trip();
}

void Mine::triggerEnter(const TriggerEvent& e) {
    if (std::find(triggerLayers.begin(), triggerLayers.end(), e.layer) != triggerLayers.end())
        trip();
}

// Looks for a charge on its own object first, then up through the parents, and stops at the
// nearest one. Without a charge the mine is not marked as tripped and stays alive.
void Mine::trip() {
    if (tripped_) return;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* charge = o->getComponent<ExplosiveObject>()) {
            // Set before the charge is damaged, so a blast that reaches this mine in turn ends at
            // the check above instead of coming round again.
            tripped_ = true;
            // One point more than is left uses the charge up in a single call: with 30 remaining
            // it gets 31.
            charge->ApplyDamage(charge->remainingHitPoints() + 1.0f);
            return;
        }
}

// ---------------------------------------------------------------- enemy damage receiver

void EnemyDamageReceiver::describe(Describe<EnemyDamageReceiver>& d) {
    d.field("hitPoints", &EnemyDamageReceiver::hitPoints)
        .field("ragdoll", &EnemyDamageReceiver::ragdoll)
        .field("deathSound", &EnemyDamageReceiver::deathSound)
        .field("removeAfter", &EnemyDamageReceiver::removeAfter);
}
DEFINE_COMPONENT(EnemyDamageReceiver)

void EnemyDamageReceiver::takeDamage(const Hit& hit) {
    // No body is named here, so die falls back on the rigid body of this object.
    ApplyDamage(hit.amount, hit.direction, hit.attackerPosition, hit.attacker, hit.fromPlayer,
                hit.explosion, nullptr, hit.force);
}

void EnemyDamageReceiver::ApplyDamage(float damage, const glm::vec3& attackDir,
                                      const glm::vec3& attackerPos, Transform*, bool,
                                      bool isExplosion, RigidBody* hitBody, float bodyForce) {
    if (dead_) return;
    hitPoints -= damage;
    if (hitPoints > 0.0f) return;
    // A blast has no direction of its own: the body is thrown away from where it went off.
    glm::vec3 dir = attackDir;
    // The other case is a direction of practically no length (under 0.0001), which could not be
    // normalized for the push.
    if (isExplosion || glm::dot(dir, dir) < 1e-8f) dir = transform().position() - attackerPos;
    die(dir, hitBody, bodyForce);
}

void EnemyDamageReceiver::die(const glm::vec3& direction, RigidBody* hitBody, float bodyForce) {
    dead_ = true;
    // Without ragdoll the enemy gets no push, cry or kill report; it is just removed after the
    // delay.
    if (ragdoll) {
        RigidBody* body = hitBody ? hitBody : getComponent<RigidBody>();
        if (body) {
            body->setKinematic(false);
            body->setFreezeRotation(false);
            glm::vec3 push = direction;
            // Flattened, so the slope of the shot neither lifts the body nor presses it down; the
            // fixed 1 upwards is added after. Direction (3, 4, 0) with force 5 gives a push of (5,
            // 1, 0), and with force 1, raised to the minimum of 2, (2, 1, 0). A purely vertical
            // hit leaves nothing to normalize and gives no push. As a velocity change it does not
            // depend on the body's mass.
            push.y = 0.0f;
            if (glm::dot(push, push) > 1e-8f)
                body->addForce(
                    glm::normalize(push) * std::max(bodyForce, 2.0f) + glm::vec3(0, 1, 0),
                    ForceMode::VelocityChange);
        }
        if (deathSound) {
            reportDeath({Death::Kind::Target, &object()});
            playOn(object(), deathSound);
        }
    }
    // The object stays in the scene for removeAfter seconds with dead_ set, so further hits in
    // that time change nothing here.
    runtime().world().destroy(object(), removeAfter);
}

// ---------------------------------------------------------------- body part

void BodyPartReceiver::describe(Describe<BodyPartReceiver>& d) {
    d.field("damageMultiplier", &BodyPartReceiver::damageMultiplier);
}
DEFINE_COMPONENT(BodyPartReceiver)

DamageReceiver* BodyPartReceiver::owner() const {
    // Starts at the parent, so a receiver on this same object is not found. Disabled components
    // and other body parts are passed over, and the nearest parent with a receiver wins.
    for (SceneObject* o = object().parent(); o; o = o->parent())
        for (const auto& c : o->components())
            if (c->enabled() && !dynamic_cast<BodyPartReceiver*>(c.get()))
                if (auto* r = dynamic_cast<DamageReceiver*>(c.get())) return r;
    return nullptr;
}

bool BodyPartReceiver::alive() const {
    const DamageReceiver* r = owner();
    // A part without an owner counts as not alive, so a weapon does not report hitting it.
    return r && r->alive();
}

void BodyPartReceiver::takeDamage(const Hit& hit) {
    if (DamageReceiver* r = owner()) {
        // The caller's hit is const and stays as it was; the copy is scaled. 40 damage on a part
        // with multiplier 2.5 reaches the owner as 100.
        Hit scaled = hit;
        scaled.amount *= damageMultiplier;
        r->takeDamage(scaled);
    }
}

void BodyPartReceiver::ApplyDamage(float damage, const glm::vec3& attackDir,
                                   const glm::vec3& attackerPos, Transform* attacker, bool isPlayer,
                                   bool isExplosion) {
    // Fields this call has no argument for, such as force and point, keep the defaults of Hit.
    Hit hit;
    hit.amount = damage;
    hit.direction = attackDir;
    hit.attackerPosition = attackerPos;
    hit.attacker = attacker;
    hit.fromPlayer = isPlayer;
    hit.explosion = isExplosion;
    takeDamage(hit);
}

}  // namespace engine
