/*
 * Runs one weapon of the player, whether it shoots, cuts or throws, from the trigger to the hit.
 * pull decides whether the trigger may act now, takes the round and passes on to fireShot, swing
 * or throwProjectile; the first two cast their rays through strike, which deals the damage and
 * shows the effects. Reload sets a deadline and update moves the rounds when it has passed, while
 * also settling the spread and the model's kick. Times are in game time, and owner_ gives access
 * to the eye, the look and the effects, without which nothing is fired.
 */
#include "platform/fps/weapon.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/combat/damage.h"
#include "platform/combat/noise.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/object_pool.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon_effects.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"

namespace engine {

template <>
struct EnumNames<WeaponKind> {
    // In the order of WeaponKind's values; keep the two in step.
    static constexpr std::array names{"Firearm", "Melee", "Grenade"};
};

void WeaponBehavior::describe(Describe<WeaponBehavior>& d) {
    d.field("kind", &WeaponBehavior::kind)
        .field("haveWeapon", &WeaponBehavior::haveWeapon)
        .field("ammo", &WeaponBehavior::ammo)
        .field("maxAmmo", &WeaponBehavior::maxAmmo)
        .field("bulletsLeft", &WeaponBehavior::bulletsLeft)
        .field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
        .field("automatic", &WeaponBehavior::automatic)
        .field("fireRate", &WeaponBehavior::fireRate)
        .field("damage", &WeaponBehavior::damage)
        .field("range", &WeaponBehavior::range)
        .field("pellets", &WeaponBehavior::pellets)
        .field("spreadMin", &WeaponBehavior::spreadMin)
        .field("spreadMax", &WeaponBehavior::spreadMax)
        .field("spreadPerShot", &WeaponBehavior::spreadPerShot)
        .field("spreadRecovery", &WeaponBehavior::spreadRecovery)
        .field("recoil", &WeaponBehavior::recoil)
        .field("force", &WeaponBehavior::force)
        .field("reloadTime", &WeaponBehavior::reloadTime)
        .field("noiseRadius", &WeaponBehavior::noiseRadius)
        .field("hitMask", &WeaponBehavior::hitMask)
        .field("canZoom", &WeaponBehavior::canZoom)
        .field("zoomFov", &WeaponBehavior::zoomFov)
        .field("zoomSensitivity", &WeaponBehavior::zoomSensitivity)
        .field("projectile", &WeaponBehavior::projectile)
        .field("projectileSlot", &WeaponBehavior::projectileSlot)
        .field("throwSpeed", &WeaponBehavior::throwSpeed)
        .field("throwLift", &WeaponBehavior::throwLift)
        .field("model", &WeaponBehavior::model)
        .field("muzzle", &WeaponBehavior::muzzle)
        .field("audio", &WeaponBehavior::audio)
        .field("fireSound", &WeaponBehavior::fireSound)
        .field("reloadSound", &WeaponBehavior::reloadSound)
        .field("emptySound", &WeaponBehavior::emptySound)
        .handler("Reload", &WeaponBehavior::Reload);
}
DEFINE_COMPONENT(WeaponBehavior)

void WeaponBehavior::fieldsApplied() {
    // A negative maximum means as much as the weapon came with: -1 with 60 spare rounds becomes
    // 60. A maximum of 0 is kept as set.
    if (maxAmmo < 0) maxAmmo = ammo;
}

namespace {

double now() {
    return runtime().clock().time();
}

// A direction within `degrees` of `forward`, spread evenly over the cone's disc.
glm::vec3 scatter(const Transform& eye, float degrees) {
    if (degrees <= 0.0f) return eye.forward();
    Random& r = runtime().random();
    // The square root keeps shots from bunching in the middle, since a ring's area grows with its
    // radius. At 5 degrees the disc's radius is 0.0875; a random value of 0.25 gives half of that,
    // 0.0437, or about 2.5 degrees off centre.
    const float radius = std::tan(glm::radians(degrees)) * std::sqrt(r.value());
    const float turn = r.range(0.0f, 6.2831853f);
    return glm::normalize(eye.forward() + eye.right() * (radius * std::cos(turn)) +
                          eye.up() * (radius * std::sin(turn)));
}

}  // namespace

void WeaponBehavior::play(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* a = audio.get()) a->PlayOneShot(clip);
}

void WeaponBehavior::heard(const glm::vec3& at) {
    if (noiseRadius <= 0.0f) return;
    // The noise is put down to the player when there is one, otherwise to the weapon's own object.
    makeNoise(
        {at, noiseRadius, owner_ && owner_->player ? &owner_->player->object() : &object(), false});
}

void WeaponBehavior::onDisabled() {
    // Put away mid-reload: the magazine stays as it was.
    reloading_ = false;
    // nextFire_ is not reset here, so putting a weapon away and taking it out again does not
    // shorten the wait between shots.
    aimed_ = false;
    kick_ = 0.0f;
    // The home position is not known until the first update with a model; before that modelHome_
    // holds no measured place to return to.
    if (SceneObject* m = model.get(); m && modelHomeKnown_)
        m->transform().setLocalPosition(modelHome_);
    if (SceneObject* f = muzzle.get()) f->setActive(false);
}

void WeaponBehavior::Reload() {
    if (kind == WeaponKind::Melee || reloading_ || bulletsLeft >= bulletsPerClip || ammo <= 0)
        return;
    reloading_ = true;
    // No rounds move yet. update moves them once this time is reached, so a reload broken off by
    // onDisabled costs nothing.
    reloadDone_ = now() + reloadTime;
    play(reloadSound);
}

void WeaponBehavior::pull(bool pressed, bool held) {
    if (!(automatic ? held : pressed)) return;
    const double t = now();
    // The small allowance keeps rounding in the clock from delaying a shot that is due exactly in
    // this frame.
    if (t + 1e-9 < nextFire_) return;
    if (kind == WeaponKind::Melee) {
        nextFire_ = t + 1.0 / std::max(fireRate, 0.01f);
        swing();
        ++shots_;
        return;
    }
    // A melee weapon has returned above, so the checks from here on concern weapons that use
    // rounds.
    if (reloading_) return;
    if (bulletsLeft <= 0) {
        if (ammo > 0) {
            Reload();
        } else if (pressed) {
            // Tied to a fresh press, so holding an empty automatic does not repeat the click; the
            // quarter second spaces out quick presses.
            play(emptySound);
            nextFire_ = t + 0.25;
        }
        return;
    }
    // A rate of 10 gives 0.1 seconds between shots. The lower limit of 0.01 avoids dividing by
    // zero and makes a rate of 0 wait 100 seconds.
    nextFire_ = t + 1.0 / std::max(fireRate, 0.01f);
    --bulletsLeft;
    ++shots_;
    if (kind == WeaponKind::Grenade)
        throwProjectile();
    else
        fireShot();
    // The last round out starts the reload by itself.
    if (bulletsLeft == 0 && ammo > 0) Reload();
}

// Casts one ray and returns true when it hurt a living receiver. A hit on a wall or on something
// already dead returns false, but can still push a body and leave a mark.
bool WeaponBehavior::strike(const glm::vec3& origin, const glm::vec3& dir, float reach,
                            bool melee) {
    RaycastHit hit;
    SceneObject* self = owner_ && owner_->player ? &owner_->player->object() : nullptr;
    WeaponEffects* fx = owner_ ? owner_->effects() : nullptr;
    const bool found =
        subsystem<PhysicsWorld>().raycast(origin, dir, reach, hit, hitMask.mask, false, self);
    if (!melee && fx) {
        // The ray starts at the eye but the tracer at the muzzle, so the streak seems to leave the
        // barrel; on a miss it ends at full reach.
        const glm::vec3 end = found ? hit.point : origin + dir * reach;
        const SceneObject* m = muzzle.get();
        fx->Tracer(m ? m->transform().position() : origin, end);
    }
    if (!found || !hit.object) return false;
    DamageReceiver* receiver = findDamageReceiver(*hit.object);
    // Read before the damage is dealt, because a killing hit makes alive false and would then not
    // count.
    const bool hurt = receiver && receiver->alive();
    if (hurt) {
        Hit h;
        h.amount = damage;
        h.direction = dir;
        h.attackerPosition = origin;
        h.attacker = self ? &self->transform() : nullptr;
        h.fromPlayer = true;
        h.melee = melee;
        h.point = hit.point;
        h.force = force;
        receiver->takeDamage(h);
        if (fx) fx->HitMarker();
    }
    // Comes after the damage, so the kinematic check sees the state the hit left the body in.
    if (SceneObject* o = hit.object)
        if (auto* body = o->getComponent<RigidBody>(); body && !body->isKinematic())
            body->addForce(dir * force, ForceMode::Impulse);
    // Marks on walls and props; bodies (the player's layer, the enemies') show the hit marker.
    if (fx && !melee && hit.object->layer() != layer::kPlayer &&
        hit.object->layer() != layer::kEnemies)
        fx->ImpactMark(hit.point, hit.normal, hit.object);
    return hurt;
}

void WeaponBehavior::fireShot() {
    Transform* eye = owner_ ? owner_->eye() : nullptr;
    if (!eye) return;
    bool hurt = false;
    // At least one ray is cast even when pellets is 0 or less. Each pellet gets its own direction,
    // and aiming through sights removes the scatter altogether.
    for (int p = 0; p < std::max(1, pellets); ++p)
        hurt |= strike(eye->position(), scatter(*eye, aimed_ ? 0.0f : spread_), range, false);
    // Counts shots, not pellets: three of eight pellets striking home add one.
    if (hurt) ++hits_;
    // Widened after the rays, so a shot does not suffer from its own spread, only the next ones
    // do.
    spread_ = std::min(spreadMax, spread_ + spreadPerShot);
    play(fireSound);
    heard(eye->position());
    // No check on owner_ is needed here, since eye would have been null without it.
    WeaponEffects* fx = owner_->effects();
    if (SceneObject* f = muzzle.get(); f && fx) fx->MuzzleFlash(*f);
    // The sideways part is at most a quarter of the recoil either way: recoil 2 gives up to 0.5
    // degrees left or right.
    if (MouseLook* look = owner_->look.get())
        look->Kick(recoil, runtime().random().range(-0.25f, 0.25f) * recoil);
    // Capped, so that rapid fire does not push the model ever further back; three shots in quick
    // succession come close to the limit.
    kick_ = std::min(kick_ + 0.04f, 0.12f);
}

void WeaponBehavior::swing() {
    Transform* eye = owner_ ? owner_->eye() : nullptr;
    if (!eye) return;
    play(fireSound);
    heard(eye->position());
    kick_ = 0.15f;
    // The blade sweeps: straight ahead first, then a little to either side.
    const glm::vec3 fwd = eye->forward(), right = eye->right();
    // 0.3 to the side is about 17 degrees. The sweep ends at the first ray that hurts something,
    // so one swing hurts one target at most and counts one hit.
    for (float side : {0.0f, -0.3f, 0.3f})
        if (strike(eye->position(), glm::normalize(fwd + right * side), range, true)) {
            ++hits_;
            return;
        }
}

void WeaponBehavior::throwProjectile() {
    Transform* eye = owner_ ? owner_->eye() : nullptr;
    if (!eye) return;
    // Starts ahead of the eye and a little to the right, as if from the hand.
    const glm::vec3 from = eye->position() + eye->forward() * 0.7f + eye->right() * 0.15f;
    SceneObject* thrown = nullptr;
    WeaponEffects* fx = owner_->effects();
    // Slot 0 means not pooled. Without a pool, or when Spawn returns null, a new copy of
    // projectile is made below.
    if (ObjectPool* pool = fx ? fx->pool.get() : nullptr; pool && projectileSlot > 0)
        thrown = pool->Spawn(projectileSlot, from, eye->rotation());
    if (!thrown)
        if (SceneObject* p = projectile.get()) {
            thrown = &runtime().world().instantiate(*p, from, eye->rotation());
            // The template may be an inactive object, and its copy has to be shown.
            thrown->setActive(true);
        }
    if (!thrown) return;
    // A charge out of the pool may have gone off before: arm it again.
    thrown->sendMessage("ResetExplosiveObject");
    glm::vec3 v = eye->forward() * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f);
    // A throw on the run carries the run with it: speed 12 and lift 3 while moving forward at 5
    // over level ground, looking level, give 17 forward and 3 up.
    if (owner_->player) v += owner_->player->velocity();
    if (auto* body = thrown->getComponent<RigidBody>()) body->setVelocity(v);
    play(fireSound);
    kick_ = 0.15f;
}

void WeaponBehavior::update() {
    const float dt = runtime().clock().deltaTime();
    if (reloading_ && now() + 1e-9 >= reloadDone_) {
        reloading_ = false;
        // Limited by the room in the magazine and by the spare rounds: 10 of 30 loaded with 15
        // spare takes 15, leaving 25 loaded and none spare.
        const int taken = std::min(bulletsPerClip - bulletsLeft, ammo);
        bulletsLeft += taken;
        ammo -= taken;
    }
    // Narrows steadily with time and stops at spreadMin, which also lifts a smaller starting value
    // to the minimum.
    spread_ = std::max(spreadMin, spread_ - spreadRecovery * dt);
    if (SceneObject* m = model.get()) {
        // Taken once, before the model is first moved. The position below is worked out from it
        // afresh each time, so the offsets do not add up.
        if (!modelHomeKnown_) {
            modelHome_ = m->transform().localPosition();
            modelHomeKnown_ = true;
        }
        // Falls by 0.8 a second, so a swing's kick of 0.15 is gone after about 0.19 seconds.
        kick_ = std::max(0.0f, kick_ - dt * 0.8f);
        // Back along the barrel and a little down while the kick settles; lowered while reloading.
        glm::vec3 p = modelHome_ + glm::vec3(0.0f, -kick_ * 0.3f, -kick_);
        if (reloading_) p.y -= 0.12f;
        m->transform().setLocalPosition(p);
    }
}

}  // namespace engine
