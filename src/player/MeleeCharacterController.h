#pragma once
// The melee character: a physics-driven, tank-style walker that runs, jumps and swings melee
// attacks under the touch controls, one physics step at a time in a fixed order (attack, run,
// walk, jump, gravity). Its weapon hit volumes are shown only while an attack from the attack
// button plays; the process-wide `isWater` locks its actions during an attack or a hit reaction.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation_player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"

namespace player {

enum class CharacterState { Idle = 0, Walking = 1, Attacking = 2, Running = 3, Jumping = 4 };

class MeleeCharacterController : public engine::Component {
    COMPONENT(MeleeCharacterController)
public:
    // True while an attack or a hit reaction plays: no movement, turning or attack from the button.
    static bool isWater;

    engine::Transform* mytransform = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> AttackSounds;
    int aniCounter = 0;
    std::vector<engine::ObjectRef> attackingObjects;
    std::vector<std::string> AttackAnimations;
    std::string HittedPlayerAnim;
    engine::Ref<engine::AnimationPlayer> anim;
    std::string run, walk, idle, falling;
    float walkSpeed = 6.0f;
    float runSpeed = 12.0f;
    float gravity = 10.0f;
    float maxVelocityChange = 10.0f;
    bool canJump = true;
    float jumpHeight = 2.0f;
    bool onlyJumpOnUntagged = true;
    engine::Ref<engine::Slider> staminaBar;
    std::shared_ptr<engine::AudioClip> footStepSound;
    float runFootStepSeconds = 0.0f;
    float walkFootStepSeconds = 0.0f;
    float footStepTimer = 0.0f;
    engine::Ref<engine::AudioSource> audioSource;
    bool grounded = false;
    engine::Ref<engine::RigidBody> rb;
    glm::vec3 velocity{0.0f};
    glm::vec3 velocityChange{0.0f};
    CharacterState _characterState = CharacterState::Idle;
    // Declared and found, not used by the behaviour.
    engine::ObjectRef _camera;
    std::string left, right;
    float rayDistance = 0.0f;

    void Attack();
    void hittedPlyer();
    float CalculateJumpVerticalwalkSpeed() const;

protected:
    void created() override;
    void started() override;
    void fixedUpdate() override;
    void contactStay(const engine::TriggerEvent& e) override;

private:
    void startAttackFromButton();
    // R2 to R4: steer towards the target speed along the character's forward axis and turn.
    void move(float speed);
    void footstep();
    void crossFade(const std::string& clip);
    const std::string& randomAttack();
    engine::Task DelayOnAnim(float ddddd);
    engine::Task hittedToWalk(float ddddd);
};

// A simpler camera-relative mover: the input direction turned by the main camera, at a walking or
// sprinting speed, with a fixed jump impulse.
class NewController : public engine::Component {
    COMPONENT(NewController)
public:
    bool grounded = false;
    bool canJump = true;
    float jumpHeight = 4.0f;
    float speed = 100.0f;
    float walkSpeed = 0.5f;
    float runSpeed = 1.0f;
    float gravity = 8.0f;
    engine::Ref<engine::RigidBody> body;
    glm::vec3 direction{0.0f};
    float percent = 0.0f;

    void Move();
    void HandleRotation();
    void HandleAnimations() {}
    float CalculateJumpVerticalwalkSpeed() const;

protected:
    void created() override;
    void fixedUpdate() override;
    void contactStay(const engine::TriggerEvent& e) override;
};

}  // namespace player
