#include "player/Explosiverocket.h"

#include <algorithm>

#include "platform/combat/noise.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/camera_control.h"
#include "platform/fps/decal.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/object_pool.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"
#include "platform/render/render_components.h"

namespace player {

using engine::SceneObject;

void Explosiverocket::describe(engine::Describe<Explosiverocket>& d) {
    d.field("WeaponEffectsComponent", &Explosiverocket::WeaponEffectsComponent)
        .field("hitPoints", &Explosiverocket::hitPoints)
        .field("initialHitPoints", &Explosiverocket::initialHitPoints)
        .field("explosionDamage", &Explosiverocket::explosionDamage)
        .field("damageDelay", &Explosiverocket::damageDelay)
        .field("explosionDamageAmt", &Explosiverocket::explosionDamageAmt)
        .field("blastForce", &Explosiverocket::blastForce)
        .field("radius", &Explosiverocket::radius)
        .field("blastMask", &Explosiverocket::blastMask)
        .field("obstructionMask", &Explosiverocket::obstructionMask)
        .field("detonated", &Explosiverocket::detonated)
        .field("audioPlayed", &Explosiverocket::audioPlayed)
        .field("objectPoolIndex", &Explosiverocket::objectPoolIndex)
        .field("aSource", &Explosiverocket::aSource)
        .handler("ApplyDamage", &Explosiverocket::ApplyDamage)
        .handler("ResetExplosiveObject", &Explosiverocket::ResetExplosiveObject);
}
DEFINE_COMPONENT(Explosiverocket)

namespace {

// The collider a scene object reports in queries: its first switched-on one.
engine::Collider* colliderOf(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<engine::Collider*>(c.get()); col && col->isActiveAndEnabled())
            return col;
    return nullptr;
}

}  // namespace

void Explosiverocket::started() {
    if (!WeaponEffectsComponent)
        if (engine::CameraControl* camera = engine::CameraControl::main())
            if (SceneObject* p = camera->playerObj.get())
                if (auto* fps = p->getComponent<engine::FPSPlayer>())
                    WeaponEffectsComponent = fps->weaponEffects;
    myTransform = &transform();
    initialHitPoints = hitPoints;
    if (!aSource) aSource = getComponent<engine::AudioSource>();
}

void Explosiverocket::setMeshShown(bool shown) {
    if (auto* mesh = object().getComponentInChildren<engine::MeshRenderer>(true))
        mesh->setEnabled(shown);
}

void Explosiverocket::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints <= 0.0f && !detonated) {
        detonated = true;
        startSequence(Detonate());
    }
}

void Explosiverocket::ResetExplosiveObject() {
    hitPoints = initialHitPoints;
    detonated = false;
    audioPlayed = false;
    setMeshShown(true);
}

engine::Task Explosiverocket::Detonate() {
    co_await engine::seconds(damageDelay);
    engine::Runtime& rt = runtime();
    if (!myTransform) myTransform = &transform();
    const glm::vec3 centre = myTransform->position();

    if (engine::WeaponEffects* fx = WeaponEffectsComponent.get()) fx->ExplosionEffect(centre);
    setMeshShown(false);
    if (engine::AudioSource* source = aSource.get()) {
        const float scale = rt.clock().timeScale();
        source->pitch = rt.random().range(0.75f * scale, 1.0f * scale);
        source->Play();
    }
    audioPlayed = true;
    // Heard far beyond its reach.
    engine::makeNoise({centre, 5.0f * radius, &object(), true});

    engine::PhysicsWorld& physics = subsystem<engine::PhysicsWorld>();
    const std::vector<engine::Collider*> found =
        physics.overlapSphere(centre, radius, blastMask.mask);
    // Ids, not pointers: a receiver may switch colliders off or destroy what it hits.
    std::vector<engine::ObjectId> candidates;
    candidates.reserve(found.size());
    for (engine::Collider* c : found) candidates.push_back(c->object().id());

    bool destroyAfter = false;
    for (engine::ObjectId id : candidates) {
        SceneObject* target = rt.world().object(id);
        if (!target || &target->transform() == myTransform) continue;
        hitCollider = colliderOf(*target);
        // The sight ray looks for the middle of the target's collider: its placement for a prop,
        // the middle of its body for a character placed at its feet (a ray to the feet would only
        // graze the ground). The damage falls off with the distance to its placement.
        const glm::vec3 at = hitCollider ? target->transform().transformPoint(hitCollider->center())
                                         : target->transform().position();
        const glm::vec3 toward = at - centre;
        const float sightDistance = glm::length(toward);
        engine::RaycastHit sight;
        // A target whose middle is the blast's centre has nothing between it and the blast.
        if (sightDistance < 1e-4f)
            sight.collider = hitCollider;
        else if (!physics.raycast(centre, toward / sightDistance, 2.0f * radius, sight,
                                  engine::kDefaultRaycastLayers, false, &object()))
            continue;
        const float d = glm::distance(centre, target->transform().position());
        explosionDamageAmt = explosionDamage * std::clamp(1.0f - d / radius, 0.0f, 1.0f);
        if (explosionDamageAmt < 1.0f) continue;
        if (sight.collider != hitCollider) continue;  // something stands between

        engine::Hit hit;
        hit.amount = explosionDamageAmt;
        hit.attackerPosition = centre;
        hit.attacker = myTransform;
        hit.explosion = true;
        hit.point = at;
        switch (target->layer()) {
            case engine::layer::kDefault: {
                // The first of these that the object has takes the blast.
                engine::DamageReceiver* r = target->getComponent<engine::BreakableObject>();
                if (!r) r = target->getComponent<engine::FallingApple>();
                if (!r) r = target->getComponent<engine::ExplosiveObject>();
                if (!r) r = target->getComponent<engine::Mine>();
                if (r) r->takeDamage(hit);
                destroyAfter = true;
                break;
            }
            case engine::layer::kPlayer: {
                engine::Hit toPlayer = hit;
                toPlayer.attacker = nullptr;  // the player's routine gets no attacker for a blast
                if (auto* p = target->getComponent<engine::FPSPlayer>()) p->takeDamage(toPlayer);
                destroyAfter = true;
                break;
            }
            case engine::layer::kEnemies: {
                // The enemy itself (the first-person layer's own, or an enemy of the enemy AI on
                // the same layer), then, on its own, a body part on the same object.
                engine::DamageReceiver* enemy = target->getComponent<engine::EnemyDamageReceiver>();
                if (!enemy) enemy = target->getComponent<engine::EnemyBehaviour>();
                if (enemy) enemy->takeDamage(hit);
                if (auto* part = target->getComponent<engine::BodyPartReceiver>())
                    part->takeDamage(hit);
                destroyAfter = true;
                break;
            }
            default:
                break;
        }
        if (SceneObject* still = rt.world().object(id))
            if (auto* body = still->getComponent<engine::RigidBody>()) {
                hitRigidbody = body;
                body->addExplosionForce(blastForce * body->mass(), centre, radius, 3.0f,
                                        engine::ForceMode::Impulse);
            }
    }
    hitCollider = nullptr;
    hitRigidbody = nullptr;
    // Takes effect at the end of this frame, so the sequence below still starts; it goes with the
    // object.
    if (destroyAfter) rt.world().destroy(object());
    startSequence(DetectDestroyed());
}

engine::Task Explosiverocket::DetectDestroyed() {
    while (!audioPlayed || (aSource && aSource->isPlaying())) co_await engine::seconds(0.2);
    engine::WeaponEffects* fx = WeaponEffectsComponent.get();
    engine::ObjectPool* pool = fx ? fx->pool.get() : nullptr;
    if (objectPoolIndex != 0 && pool) {
        pool->RecycleObject(objectPoolIndex, object());
        co_return;
    }
    // Marks left on it go back to the pool hidden; arrows stuck in it fall off.
    for (engine::Decal* decal : object().getComponentsInChildren<engine::Decal>(true)) {
        if (SceneObject* holder = decal->parentObject.get()) {
            if (pool) holder->setParent(&pool->object(), true);
            holder->setActive(false);
        }
        decal->object().setActive(false);
    }
    for (engine::ArrowObject* arrow : object().getComponentsInChildren<engine::ArrowObject>(true))
        arrow->Fall();
    runtime().world().destroy(object());
}

}  // namespace player
