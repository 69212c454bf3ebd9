#pragma once
// The first-person player: walks and runs on its capsule mover (the "Horizontal" and "Vertical"
// axes, so keys and the touch joystick alike), jumps, falls, climbs inside volumes tagged "Climb",
// and plays footsteps. Its hit points are the enemy AI's player health on the same object, so an
// enemy's shot, a blast and the level controller all see one number.
//
// What the game relies on, every frame: a call 5 seconds ahead that copies the hit points into
// `curr_health`; the health bar's fill at hit points / 100 while they are above 0, and the
// game-over flag raised instead when they are not; the use ray along the view that sets
// `isHostage_picking` (false on no hit, true on an object tagged "Usable", kept otherwise). Use
// (E, or the "Use" button) takes the pickup that the ray finds tagged "Usable" (pickup.h), and a
// pickup taken clears the flag, so the prompt goes with it.
//
// Death: with `reloadOnDeath` the screen fades to black and the scene is loaded again by its own
// name. A scene whose level controller shows its own game-over panel switches this off.
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/combat/damage.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AudioSource;
class CharacterBody;
class Image;
class PlayerHealth;
class WeaponEffects;

class FPSPlayer : public Component, public DamageReceiver {
    COMPONENT(FPSPlayer)
public:
    // A copy of the hit points, current once the player has run for 5 seconds.
    static float curr_health;
    // The use ray last hit an object tagged "Usable".
    static bool isHostage_picking;

    float walkSpeed = 4.5f;
    float runSpeed = 7.5f;  // while LeftShift or the "Run" button is held
    float jumpSpeed = 5.5f;
    float gravity = 20.0f;
    float climbSpeed = 3.0f;
    float useDistance = 2.5f;
    float stepDistance = 2.2f;  // metres walked between footsteps
    ObjectRef eye;              // the camera: the use ray and the weapons look along it
    Ref<Image> Health_bar;
    Ref<WeaponEffects> weaponEffects;
    Ref<AudioSource> footsteps;
    bool reloadOnDeath = true;
    Ref<Image> fade;  // a full-screen black image whose alpha the death fade raises
    float fadeTime = 1.5f;

    // The player's hit points (the player health's current health).
    int hitPoints() const;
    // The player's own damage routine: `attacker` (when known) shows where the hit came from.
    void ApplyDamage(float damage, Transform* attacker, bool melee);
    void takeDamage(const Hit& hit) override;
    bool alive() const override { return hitPoints() > 0; }

    // The 5-second copy; scheduled by name every frame.
    void CopyHealth();

    glm::vec3 velocity() const { return velocity_; }
    bool grounded() const { return grounded_; }
    Transform* eyeTransform() const;

protected:
    void created() override;
    void started() override;
    void update() override;
    void triggerEnter(const TriggerEvent& e) override;
    void triggerExit(const TriggerEvent& e) override;

private:
    void move(float dt);
    void useRay();
    void deathFade();

    PlayerHealth* health_ = nullptr;
    CharacterBody* body_ = nullptr;
    glm::vec3 velocity_{0.0f};
    bool grounded_ = false;
    int climbVolumes_ = 0;
    float walked_ = 0.0f;
    int lastHitPoints_ = 0;
    std::optional<glm::vec3> lastHitFrom_;
    bool dying_ = false;
    float fadeAlpha_ = 0.0f;
};

}  // namespace engine
