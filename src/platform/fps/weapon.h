#pragma once
// One weapon the player can hold: a firearm (hit-scan along the view through the physics ray
// cast, pellets, spread that grows while firing and settles after, recoil, a magazine and spare
// ammunition, reloads), a melee weapon (hits what is in front within reach) or a throwing weapon
// (a grenade: a physics body out of the pool or a copy of `projectile`, on a fuse of its own).
// The weapon in hand is the one whose object is shown; the player's inventory drives it.
//
// Counts the HUD reads: `ammo` (spare ammunition, or grenades in the pouch) and `bulletsLeft`
// (rounds in the magazine, or the grenade in hand).
#include <memory>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/fps/layers.h"

namespace engine {

class AudioSource;
class PlayerWeapons;
struct RaycastHit;

enum class WeaponKind { Firearm, Melee, Grenade };

class WeaponBehavior : public Component {
    COMPONENT(WeaponBehavior)
public:
    WeaponKind kind = WeaponKind::Firearm;
    bool haveWeapon = true;  // in the inventory
    int ammo = 60;
    // What an ammunition crate fills `ammo` back up to; -1 (the default) takes the ammunition the
    // scene gives the weapon.
    int maxAmmo = -1;
    int bulletsLeft = 12;
    int bulletsPerClip = 12;
    bool automatic = false;  // fires while held; otherwise once per press
    float fireRate = 5.0f;   // shots (swings, throws) per second
    float damage = 25.0f;
    float range = 120.0f;  // metres; a melee weapon's reach
    int pellets = 1;
    float spreadMin = 0.3f;  // degrees off the aim, growing per shot up to spreadMax
    float spreadMax = 4.0f;
    float spreadPerShot = 0.6f;
    float spreadRecovery = 5.0f;  // degrees per second back towards spreadMin
    float recoil = 1.2f;          // degrees the view kicks up per shot
    float force = 3.0f;           // push on a physics body hit, and on a killed enemy's body
    float reloadTime = 1.6f;
    float noiseRadius = 40.0f;  // enemies within this hear a shot (a blade's swing, a throw)
    Layers hitMask = Layers::of({layer::kDefault, layer::kEnemies});
    // Aiming through sights (the sniper): field of view and the look's sensitivity factor.
    bool canZoom = false;
    float zoomFov = 18.0f;
    float zoomSensitivity = 0.3f;
    // Throwing.
    ObjectRef projectile;    // copied when the pool has no slot for it
    int projectileSlot = 0;  // the pool slot thrown objects come from (0: copy `projectile`)
    float throwSpeed = 14.0f;
    float throwLift = 3.5f;
    // Looks and sounds.
    ObjectRef model;   // the view model: kicks back on each shot, swings on each blow
    ObjectRef muzzle;  // an inactive flash at the barrel's end, shown for a moment per shot
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> fireSound;
    std::shared_ptr<AudioClip> reloadSound;
    std::shared_ptr<AudioClip> emptySound;

    // Called by the inventory each frame while in hand: the trigger pressed this frame / held.
    void pull(bool pressed, bool held);
    void Reload();
    bool reloading() const { return reloading_; }
    // Aimed through the sights: shots go exactly where the sight points.
    void setAimed(bool aimed) { aimed_ = aimed; }
    float spread() const { return spread_; }
    // Shots (blows, throws) made since the scene started, for the HUD and tests.
    int shotsFired() const { return shots_; }
    // Of those, the ones that hurt something (a shotgun's blast counts once, however many of its
    // pellets land); thrown grenades are left out, their blasts being no one shot's.
    int shotsHit() const { return hits_; }

    void fieldsApplied() override;

protected:
    void update() override;
    void onDisabled() override;

private:
    friend class PlayerWeapons;
    void fireShot();
    void swing();
    void throwProjectile();
    bool strike(const glm::vec3& origin, const glm::vec3& dir, float reach, bool melee);
    void play(const std::shared_ptr<AudioClip>& clip);
    void heard(const glm::vec3& at);  // the shot (or blow) as a noise the enemies hear

    PlayerWeapons* owner_ = nullptr;
    double nextFire_ = 0.0;
    double reloadDone_ = 0.0;
    bool reloading_ = false;
    float spread_ = 0.0f;
    float kick_ = 0.0f;  // view-model offset left by the last shots, settling back
    glm::vec3 modelHome_{0.0f};
    bool modelHomeKnown_ = false;
    int shots_ = 0;
    int hits_ = 0;
    bool aimed_ = false;
};

}  // namespace engine
