/*
 * Turns axis input into camera-relative walking, jumping, sliding and falling. In its update the
 * controller saves the last vertical speed, writes the input into the motor's MoveVector, then has
 * the motor turn and move the body. MoveVector changes meaning on the way: input axes, then a
 * world direction with the height in y, then a velocity whose y the next update reads back, so the
 * order of the steps is binding. The static references link the two components and hold one
 * character body, so they serve one walker at a time.
 */
#include "player/TP_Motor.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"
#include "platform/render/render_components.h"

namespace player {

engine::Ref<TP_Motor> TP_Motor::Instance;
engine::Ref<engine::CharacterBody> TP_Controller::CharacterBody;
engine::Ref<TP_Controller> TP_Controller::Instance;

void TP_Motor::describe(engine::Describe<TP_Motor>& d) {
    d.field("ForwardSpeed", &TP_Motor::ForwardSpeed)
        .field("BackwardSpeed", &TP_Motor::BackwardSpeed)
        .field("StrafingSpeed", &TP_Motor::StrafingSpeed)
        .field("SlideSpeed", &TP_Motor::SlideSpeed)
        .field("Gravity", &TP_Motor::Gravity)
        .field("TerminalVelocity", &TP_Motor::TerminalVelocity)
        .field("JumpSpeed", &TP_Motor::JumpSpeed)
        .field("Smooth", &TP_Motor::Smooth)
        .field("SlideThreshold", &TP_Motor::SlideThreshold)
        .field("MaxControllableSlideMagnitude", &TP_Motor::MaxControllableSlideMagnitude)
        .field("slideDirection", &TP_Motor::slideDirection)
        .field("VerticalVelocity", &TP_Motor::VerticalVelocity)
        .field("MoveVector", &TP_Motor::MoveVector)
        .field("Rotation", &TP_Motor::Rotation)
        .handler("RotateTowardsMoveDirection", &TP_Motor::RotateTowardsMoveDirection)
        .handler("ProcessMotion", &TP_Motor::ProcessMotion)
        .handler("ApplySlide", &TP_Motor::ApplySlide)
        .handler("ApplyGravity", &TP_Motor::ApplyGravity)
        .handler("Jump", &TP_Motor::Jump)
        .handler("UpdateMotor", &TP_Motor::UpdateMotor)
        .handler("SnapAlignWithCamera", &TP_Motor::SnapAlignWithCamera);
}
DEFINE_COMPONENT(TP_Motor)

void TP_Controller::describe(engine::Describe<TP_Controller>& d) {
    d.field("PlayerAnimation", &TP_Controller::PlayerAnimation)
        .field("run", &TP_Controller::run)
        .field("left", &TP_Controller::left)
        .field("right", &TP_Controller::right)
        .field("idle", &TP_Controller::idle)
        .field("jump", &TP_Controller::jump)
        .field("deadZone", &TP_Controller::deadZone)
        .handler("Jump", &TP_Controller::Jump);
}
DEFINE_COMPONENT(TP_Controller)

namespace {
const engine::Camera* mainCamera() {
    return engine::Camera::main();
}
float dt() {
    return engine::runtime().clock().deltaTime();
}
glm::quat yawOnly(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// ---------------------------------------------------------------- the motor

void TP_Motor::created() {
    Instance = engine::Ref<TP_Motor>(this);
}

// Null until a TP_Controller has been created, since the controller looks the body up; callers
// test for it.
engine::CharacterBody* TP_Motor::body() const {
    return TP_Controller::CharacterBody.get();
}

void TP_Motor::RotateTowardsMoveDirection() {
    const engine::Camera* camera = mainCamera();
    const float x = MoveVector.x, z = MoveVector.z;
    // With no input, or no camera, Rotation keeps its last target and x and z stay as they came.
    if (camera && (x != 0.0f || z != 0.0f)) {
        const engine::Input& in = runtime().input();
        const float Y = camera->transform().eulerAngles().y;
        const glm::vec3 F = camera->transform().forward(), R = camera->transform().right();
        const float V = in.getAxis("Vertical"), H = in.getAxis("Horizontal");
        float yaw = 0.0f;
        glm::vec3 move(0.0f);
        // The signs of x and z choose one of eight headings. On a diagonal V alone sets the length
        // and H only the side: V = 0.5 with H = 1 gives (F + R) * 0.5, about 0.7 long.
        if (z > 0 && x == 0)
            yaw = Y, move = F * V;
        else if (z > 0 && x < 0)
            yaw = Y + 305, move = (F - R) * V;
        else if (z > 0 && x > 0)
            yaw = Y + 45, move = (F + R) * V;
        else if (z < 0 && x == 0)
            yaw = Y + 180, move = (-F) * (-V);
        else if (z < 0 && x < 0)
            yaw = Y + 225, move = (-F - R) * (-V);
        else if (z < 0 && x > 0)
            yaw = Y + 135, move = (-F + R) * (-V);
        else if (z == 0 && x > 0)
            yaw = Y + 90, move = R * H;
        else
            yaw = Y + 270, move = (-R) * (-H);
        Rotation = yawOnly(yaw);
        MoveVector = move;
    }
    // Every frame, also with no input: ease towards the facing, a tenth of the way per frame.
    const glm::quat current = transform().rotation();
    // q and -q are the same rotation; picking the one nearer to the current rotation makes the
    // blend turn the short way round.
    const glm::quat towards = glm::dot(current, Rotation) < 0.0f ? -Rotation : Rotation;
    transform().setRotation(glm::normalize(current * 0.9f + towards * 0.1f));
    // The height stands in for the vertical part until the motion replaces it. It is left out of
    // the length limit: counted, it would slow the walker the higher it stood (to a tenth of its
    // speed 10 units up), so a terrace or a hilltop would be crossed at a crawl.
    MoveVector.y = transform().position().y;
    const glm::vec2 level(MoveVector.x, MoveVector.z);
    // Full input on a diagonal, (1, 1), is cut to about (0.71, 0.71), so it walks no faster than
    // straight ahead; shorter vectors keep their length for partial input.
    if (glm::length(level) > 1.0f) {
        const glm::vec2 unit = glm::normalize(level);
        MoveVector.x = unit.x;
        MoveVector.z = unit.y;
    }
}

void TP_Motor::ProcessMotion() {
    // The slide goes first because MoveSpeed reads the slideDirection it sets. The speed factor
    // scales y too, so the vertical speed is put in after it, and gravity then works on units per
    // second.
    ApplySlide();
    MoveVector *= MoveSpeed();
    MoveVector.y = VerticalVelocity;
    ApplyGravity();
    if (engine::CharacterBody* b = body()) b->Move(MoveVector * dt());
}

void TP_Motor::ApplySlide() {
    engine::CharacterBody* b = body();
    if (!b || !b->isGrounded()) return;
    slideDirection = glm::vec3(0.0f);
    // The ray must not stop at the character's own capsule.
    engine::RaycastHit hit;
    // With the threshold at 0.6, ground steeper than about 53 degrees slides. A normal of (0.87,
    // 0.5, 0), a 60 degree slope, moves the character about 8.7 units per second along x at a
    // SlideSpeed of 10; the y part is overwritten in ProcessMotion.
    if (subsystem<engine::PhysicsWorld>().raycast(
            transform().position() + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 1e6f, hit,
            engine::kDefaultRaycastLayers, false, &b->object()) &&
        hit.normal.y < SlideThreshold)
        slideDirection = {hit.normal.x, -hit.normal.y, hit.normal.z};
    // No slide has length 0 and adds nothing. One taken from a unit normal has length 1, above the
    // default 0.4, so it replaces the player's input.
    if (glm::length(slideDirection) < MaxControllableSlideMagnitude)
        MoveVector += slideDirection;
    else
        MoveVector = slideDirection;
}

void TP_Motor::ApplyGravity() {
    // Tested before the step, so a fall can pass the limit by one step: -19.9 becomes -20.1 at a
    // frame time of 0.02 and then stays there.
    if (MoveVector.y > -TerminalVelocity) MoveVector.y -= Gravity * dt();
    // Fall speed does not build up on the ground; -1 keeps a slight downward push, and a jump's
    // positive speed is untouched.
    if (const engine::CharacterBody* b = body(); b && b->isGrounded() && MoveVector.y < -1.0f)
        MoveVector.y = -1.0f;
}

void TP_Motor::Jump() {
    // Only sets the speed, which the next ProcessMotion uses. The ground test keeps a held button
    // from jumping again in mid-air.
    if (const engine::CharacterBody* b = body(); b && b->isGrounded()) VerticalVelocity = JumpSpeed;
}

float TP_Motor::MoveSpeed() const {
    return glm::length(slideDirection) > 0.0f ? SlideSpeed : 23.0f;
}

void TP_Motor::UpdateMotor() {
    RotateTowardsMoveDirection();
    ProcessMotion();
}

void TP_Motor::SnapAlignWithCamera() {
    const engine::Camera* camera = mainCamera();
    if (!camera || (MoveVector.x == 0.0f && MoveVector.z == 0.0f)) return;
    const glm::vec3 own = transform().eulerAngles();
    // Turned first, because transformDirection then uses the new facing to take MoveVector from
    // local to world axes. Only the yaw is copied; the character's own x and z angles stay.
    transform().setEulerAngles({own.x, camera->transform().eulerAngles().y, own.z});
    MoveVector = transform().transformDirection(MoveVector);
    if (glm::length(MoveVector) > 1.0f) MoveVector = glm::normalize(MoveVector);
}

// ---------------------------------------------------------------- the controller

void TP_Controller::created() {
    CharacterBody = engine::Ref<engine::CharacterBody>(getComponent<engine::CharacterBody>());
    Instance = engine::Ref<TP_Controller>(this);
    PlayerAnimation = engine::Ref<engine::AnimationPlayer>(getComponent<engine::AnimationPlayer>());
}

void TP_Controller::Jump() {
    if (TP_Motor* motor = TP_Motor::Instance.get()) motor->Jump();
}

void TP_Controller::update() {
    if (!mainCamera()) return;
    TP_Motor* motor = TP_Motor::Instance.get();
    if (!motor) return;
    const engine::Input& in = runtime().input();
    auto play = [&](const std::string& clip) {
        if (engine::AnimationPlayer* a = PlayerAnimation.get()) a->CrossFade(clip);
    };
    deadZone = 0.3f;
    // Last frame's y, with gravity applied, must be saved before the reset below, or each fall
    // would start again from zero every frame. Jump may replace it further down.
    motor->VerticalVelocity = motor->MoveVector.y;
    motor->MoveVector = glm::vec3(0.0f);
    const float V = in.getAxis("Vertical"), H = in.getAxis("Horizontal");
    if (V > deadZone || V < -deadZone) motor->MoveVector += glm::vec3(0.0f, 0.0f, V);
    if (H > deadZone || H < -deadZone) motor->MoveVector += glm::vec3(H, 0.0f, 0.0f);
    if (const engine::CharacterBody* b = CharacterBody.get(); b && b->isGrounded())
        play(V != 0.0f ? run : idle);
    if (in.getButton("Jump")) {
        play(jump);
        Jump();
    }
    // ProcessMotion must follow in the same frame: this call leaves the height in MoveVector.y,
    // which the next update would otherwise take for vertical speed.
    motor->RotateTowardsMoveDirection();
    motor->ProcessMotion();
}

}  // namespace player
