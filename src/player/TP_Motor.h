#pragma once
// The third-person walker: TP_Controller reads the touch axes and the jump button and plays the
// locomotion clips; TP_Motor turns the input into a facing and a movement relative to the main
// camera, slides down ground too steep to stand on, applies gravity and jumps, and moves the
// capsule mover. Each registers itself in a process-wide field so the other can reach it.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animation_player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/character_body.h"

namespace player {

class TP_Motor : public engine::Component {
    COMPONENT(TP_Motor)
public:
    static engine::Ref<TP_Motor> Instance;

    float ForwardSpeed = 5.0f;
    float BackwardSpeed = 5.0f;
    float StrafingSpeed = 5.0f;
    float SlideSpeed = 10.0f;
    float Gravity = 10.0f;
    float TerminalVelocity = 20.0f;
    float JumpSpeed = 6.0f;
    float Smooth = 1.0f;
    float SlideThreshold = 0.6f;
    float MaxControllableSlideMagnitude = 0.4f;
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 slideDirection{0.0f};
    float VerticalVelocity = 0.0f;
    glm::vec3 MoveVector{0.0f};

    void RotateTowardsMoveDirection();
    void ProcessMotion();
    void ApplySlide();
    void ApplyGravity();
    void Jump();
    float MoveSpeed() const;
    void UpdateMotor();
    void SnapAlignWithCamera();

protected:
    void created() override;

private:
    engine::CharacterBody* body() const;
};

class TP_Controller : public engine::Component {
    COMPONENT(TP_Controller)
public:
    static engine::Ref<engine::CharacterBody> CharacterBody;
    static engine::Ref<TP_Controller> Instance;

    engine::Ref<engine::AnimationPlayer> PlayerAnimation;
    std::string run, left, right, idle, jump;
    float deadZone = 0.3f;

    void Jump();

protected:
    void created() override;
    void update() override;
};

}  // namespace player
