#include "platform/fps/fps_player.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/combat/deaths.h"
#include "platform/core/runtime.h"
#include "platform/core/saturate.h"
#include "platform/core/scene_object.h"
#include "platform/fps/pickup.h"
#include "platform/fps/weapon_effects.h"
#include "platform/npc/player_health.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/image.h"

namespace engine {

float FPSPlayer::curr_health = 0.0f;
bool FPSPlayer::isHostage_picking = false;

void FPSPlayer::describe(Describe<FPSPlayer>& d) {
    d.field("walkSpeed", &FPSPlayer::walkSpeed)
        .field("runSpeed", &FPSPlayer::runSpeed)
        .field("jumpSpeed", &FPSPlayer::jumpSpeed)
        .field("gravity", &FPSPlayer::gravity)
        .field("climbSpeed", &FPSPlayer::climbSpeed)
        .field("useDistance", &FPSPlayer::useDistance)
        .field("stepDistance", &FPSPlayer::stepDistance)
        .field("eye", &FPSPlayer::eye)
        .field("Health_bar", &FPSPlayer::Health_bar)
        .field("weaponEffects", &FPSPlayer::weaponEffects)
        .field("footsteps", &FPSPlayer::footsteps)
        .field("reloadOnDeath", &FPSPlayer::reloadOnDeath)
        .field("fade", &FPSPlayer::fade)
        .field("fadeTime", &FPSPlayer::fadeTime)
        .handler("CopyHealth", &FPSPlayer::CopyHealth)
        .shared("curr_health", &FPSPlayer::curr_health)
        .shared("isHostage_picking", &FPSPlayer::isHostage_picking);
}
DEFINE_COMPONENT(FPSPlayer)

void FPSPlayer::created() {
    // The hit points live in the enemy AI's player health; a player without one gets one.
    health_ = getComponent<PlayerHealth>();
    if (!health_) health_ = object().addComponent<PlayerHealth>();
    body_ = getComponent<CharacterBody>();
}

void FPSPlayer::started() {
    isHostage_picking = false;
    curr_health = 100.0f;
    // Baseline for the comparison in update(); left at 0, a hit before the first update would not
    // show as a loss.
    lastHitPoints_ = hitPoints();
    if (!body_) body_ = getComponent<CharacterBody>();
}

int FPSPlayer::hitPoints() const {
    return health_ ? health_->currentHealth : 0;
}

Transform* FPSPlayer::eyeTransform() const {
    SceneObject* e = eye.get();
    return e ? &e->transform() : &transform();
}

void FPSPlayer::CopyHealth() {
    curr_health = static_cast<float>(hitPoints());
}

void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool) {
    if (!health_) return;
    const int amount = saturatingInt(std::round(damage));
    if (amount <= 0) return;
    lastHitFrom_ = attacker ? std::optional<glm::vec3>(attacker->position()) : std::nullopt;
    health_->Damage(amount);
}

void FPSPlayer::takeDamage(const Hit& hit) {
    // Must come before the blast case, because without an attacker it resets lastHitFrom_.
    ApplyDamage(hit.amount, hit.attacker, hit.melee);
    // A blast has no attacker but went off somewhere.
    if (!hit.attacker && hit.explosion) lastHitFrom_ = hit.attackerPosition;
}

void FPSPlayer::update() {
    Runtime& rt = runtime();
    invoke("CopyHealth", 5.0);

    const int hp = hitPoints();
    if (hp > 0) {
        if (Image* bar = Health_bar.get()) bar->setFillAmount(static_cast<float>(hp) / 100.0f);
    } else {
        // Every frame the player is down, not once: the game's game-over flag is set again after
        // anything that clears it while the player stays dead.
        reportDeath({Death::Kind::PlayerDown, &object()});
    }
    if (hp < lastHitPoints_) {
        // Hurt since the last frame: by a hit handed to us (we know where from) or by an enemy
        // through the player health (we do not).
        if (WeaponEffects* fx = weaponEffects.get()) fx->DamageDirection(lastHitFrom_);
    }
    lastHitFrom_.reset();
    lastHitPoints_ = hp;

    useRay();
    if (hp <= 0) {
        if (reloadOnDeath) deathFade();
        velocity_ = glm::vec3(0.0f);
        return;
    }
    move(rt.clock().deltaTime());
}

void FPSPlayer::move(float dt) {
    if (dt <= 0.0f) return;
    const Input& input = runtime().input();
    const float h = input.getAxis("Horizontal"), v = input.getAxis("Vertical");
    const bool run = input.getKey(Key::LeftShift) || input.getButton("Run");
    glm::vec3 forward = transform().forward(), right = transform().right();
    forward.y = right.y = 0.0f;
    if (glm::dot(forward, forward) > 1e-8f) forward = glm::normalize(forward);
    if (glm::dot(right, right) > 1e-8f) right = glm::normalize(right);
    glm::vec3 wish = forward * v + right * h;
    // Only lengths above 1 are cut: forward and right together give 1.41 and become 1, while a
    // joystick pushed halfway keeps its 0.5.
    if (glm::dot(wish, wish) > 1.0f) wish = glm::normalize(wish);
    const float speed = run ? runSpeed : walkSpeed;
    velocity_.x = wish.x * speed;
    velocity_.z = wish.z * speed;

    // Climbing comes before the ground and jump cases and needs forward input; without it the
    // player falls or stands as usual.
    if (climbVolumes_ > 0 && v > 0.0f) {
        velocity_.y = climbSpeed * v;  // up the ladder or the ledge, gravity held off
    } else if (grounded_) {
        velocity_.y = input.getButtonDown("Jump") ? jumpSpeed : -1.0f;  // pressed onto the ground
    } else {
        velocity_.y -= gravity * dt;
    }

    const glm::vec3 before = transform().position();
    if (body_ && body_->isActiveAndEnabled()) {
        const int flags = body_->Move(velocity_ * dt);
        grounded_ = body_->isGrounded();
        // Without this a jump at 5.5 would stay pressed to the ceiling for about 0.28 seconds,
        // until a gravity of 20 had used up the speed.
        if ((flags & kCollidedAbove) && velocity_.y > 0.0f) velocity_.y = 0.0f;
    } else {
        transform().setPosition(before + velocity_ * dt);
        grounded_ = false;
    }
    if (grounded_ && velocity_.y < 0.0f) velocity_.y = -1.0f;

    glm::vec3 moved = transform().position() - before;
    moved.y = 0.0f;
    // Distance comes from the real change of position, so pushing against a wall makes no
    // footsteps. At 4.5 a second and 2.2 a step, one sounds about every half second.
    if (grounded_) walked_ += glm::length(moved);
    if (walked_ >= stepDistance) {
        walked_ = 0.0f;
        if (AudioSource* s = footsteps.get()) s->Play();
    }
}

void FPSPlayer::useRay() {
    const Transform* e = eyeTransform();
    RaycastHit hit;
    if (!subsystem<PhysicsWorld>().raycast(e->position(), e->forward(), useDistance, hit,
                                           kDefaultRaycastLayers, false, &object())) {
        isHostage_picking = false;
    } else if (hit.object && hit.object->tag() == "Usable") {
        isHostage_picking = true;
        // Only what the prompt is shown for can be taken, and only by a living player.
        const Input& input = runtime().input();
        if (alive() && (input.getKeyDown(Key::E) || input.getButtonDown("Use")))
            if (Pickup* p = hit.object->getComponent<Pickup>(); p && p->Use(*this))
                isHostage_picking = false;  // what was taken no longer offers itself
    }
}

void FPSPlayer::deathFade() {
    // Once the reload has been requested, later frames must not request it again.
    if (dying_) return;
    // On real time: a level that freezes the game clock at the player's death still fades.
    fadeAlpha_ += runtime().clock().unscaledDeltaTime() / std::max(fadeTime, 1e-3f);
    if (Image* f = fade.get()) {
        f->object().setActive(true);
        f->color.a = std::min(fadeAlpha_, 1.0f);
    }
    // The count also runs without a fade image, so the reload waits for fadeTime either way.
    if (fadeAlpha_ < 1.0f) return;
    dying_ = true;
    SceneLoader& loader = subsystem<SceneLoader>();
    loader.loadScene(loader.activeSceneName());
}

void FPSPlayer::triggerEnter(const TriggerEvent& e) {
    // A count rather than a flag, because volumes can overlap: leaving one of two still leaves 1
    // and the player keeps climbing.
    if (e.tag == "Climb") ++climbVolumes_;
}

void FPSPlayer::triggerExit(const TriggerEvent& e) {
    if (e.tag == "Climb") climbVolumes_ = std::max(0, climbVolumes_ - 1);
}

}  // namespace engine
