/*
 * Drives two physics movers from fixedUpdate(). The melee one passes each step through attack,
 * run, walk, jump and gravity, where an earlier stage can set the lock `isWater` or clear
 * `grounded` and so shut out later ones. Attacks and hit reactions take the lock and start a timed
 * sequence that releases it. Contacts between steps restore `grounded`. The simpler mover replaces
 * its whole velocity each step and then turns towards the direction it has just read.
 */
#include "player/MeleeCharacterController.h"

#include <cmath>

#include "game/common/ui.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/render/render_components.h"

namespace engine {
// The names are listed in the order of the enum's values, 0 to 4; a new state needs its name at
// the matching place.
template <>
struct EnumNames<player::CharacterState> {
    static constexpr std::array names{"Idle", "Walking", "Attacking", "Running", "Jumping"};
};
}  // namespace engine

namespace player {

// One flag for the whole process, so every instance of the controller shares the same lock.
bool MeleeCharacterController::isWater = false;

void MeleeCharacterController::describe(engine::Describe<MeleeCharacterController>& d) {
    d.field("AttackSounds", &MeleeCharacterController::AttackSounds)
        .field("aniCounter", &MeleeCharacterController::aniCounter)
        .field("attackingObjects", &MeleeCharacterController::attackingObjects)
        .field("AttackAnimations", &MeleeCharacterController::AttackAnimations)
        .field("HittedPlayerAnim", &MeleeCharacterController::HittedPlayerAnim)
        .field("anim", &MeleeCharacterController::anim)
        .field("run", &MeleeCharacterController::run)
        .field("walk", &MeleeCharacterController::walk)
        .field("idle", &MeleeCharacterController::idle)
        .field("falling", &MeleeCharacterController::falling)
        .field("walkSpeed", &MeleeCharacterController::walkSpeed)
        .field("runSpeed", &MeleeCharacterController::runSpeed)
        .field("gravity", &MeleeCharacterController::gravity)
        .field("maxVelocityChange", &MeleeCharacterController::maxVelocityChange)
        .field("canJump", &MeleeCharacterController::canJump)
        .field("jumpHeight", &MeleeCharacterController::jumpHeight)
        .field("onlyJumpOnUntagged", &MeleeCharacterController::onlyJumpOnUntagged)
        .field("staminaBar", &MeleeCharacterController::staminaBar)
        .field("footStepSound", &MeleeCharacterController::footStepSound)
        .field("runFootStepSeconds", &MeleeCharacterController::runFootStepSeconds)
        .field("walkFootStepSeconds", &MeleeCharacterController::walkFootStepSeconds)
        .field("footStepTimer", &MeleeCharacterController::footStepTimer)
        .field("audioSource", &MeleeCharacterController::audioSource)
        .field("grounded", &MeleeCharacterController::grounded)
        .field("rb", &MeleeCharacterController::rb)
        .field("velocity", &MeleeCharacterController::velocity)
        .field("velocityChange", &MeleeCharacterController::velocityChange)
        .field("_characterState", &MeleeCharacterController::_characterState)
        .field("_camera", &MeleeCharacterController::_camera)
        .field("left", &MeleeCharacterController::left)
        .field("right", &MeleeCharacterController::right)
        .field("rayDistance", &MeleeCharacterController::rayDistance)
        .handler("Attack", &MeleeCharacterController::Attack)
        .handler("hittedPlyer", &MeleeCharacterController::hittedPlyer)
        .shared("isWater", &MeleeCharacterController::isWater);
}
DEFINE_COMPONENT(MeleeCharacterController)

namespace {
engine::Input& input() {
    return engine::runtime().input();
}
float clipLength(const engine::Ref<engine::AnimationPlayer>& anim, const std::string& clip) {
    const engine::AnimationPlayer* a = anim.get();
    return a ? a->clipLength(clip) : 0.0f;
}
}  // namespace

// Clears the lock as well as finding the components: being static, `isWater` would otherwise carry
// over from an earlier character whose attack never ended.
void MeleeCharacterController::created() {
    for (const engine::ObjectRef& volume : attackingObjects) common::setShown(volume, false);
    isWater = false;
    anim = engine::Ref<engine::AnimationPlayer>(
        object().getComponentInChildren<engine::AnimationPlayer>(true));
    audioSource = engine::Ref<engine::AudioSource>(getComponent<engine::AudioSource>());
    rb = engine::Ref<engine::RigidBody>(getComponent<engine::RigidBody>());
    if (engine::RigidBody* body = rb.get()) {
        // Physics never turns it, and the controller applies gravity itself.
        body->setFreezeRotation(true);
        body->setUseGravity(false);
    }
    // A bar assigned beforehand is kept; the search by name is only the fallback.
    if (!staminaBar)
        if (engine::SceneObject* bar = runtime().world().find("StaminaBar"))
            staminaBar = engine::Ref<engine::Slider>(bar->getComponent<engine::Slider>());
}

void MeleeCharacterController::started() {
    mytransform = &transform();
    if (engine::SceneObject* camera = runtime().world().find("Main Camera"))
        _camera = engine::ObjectRef(camera);
}

// Launch speed that just reaches `jumpHeight` under the controller's own gravity, v = sqrt(2gh). A
// height of 2 and gravity of 10 give sqrt(40), about 6.3.
float MeleeCharacterController::CalculateJumpVerticalwalkSpeed() const {
    return std::sqrt(2.0f * jumpHeight * gravity);
}

void MeleeCharacterController::crossFade(const std::string& clip) {
    if (engine::AnimationPlayer* a = anim.get()) a->CrossFade(clip);
}

// Returns a reference into `AttackAnimations`, or to a static empty string when the list is empty,
// so it outlives the call. Callers use it for both the cross-fade and the clip's length.
const std::string& MeleeCharacterController::randomAttack() {
    aniCounter = runtime().random().range(0, static_cast<int>(AttackAnimations.size()));
    static const std::string kNone;
    return AttackAnimations.empty() ? kNone : AttackAnimations[static_cast<size_t>(aniCounter)];
}

// Shows the hit volumes and takes the lock together; DelayOnAnim() undoes both once the chosen
// clip's length has passed. Without an animation player that length is 0, so the attack has no
// lasting duration.
void MeleeCharacterController::startAttackFromButton() {
    for (const engine::ObjectRef& volume : attackingObjects) common::setShown(volume, true);
    _characterState = CharacterState::Attacking;
    const std::string& clip = randomAttack();
    crossFade(clip);
    isWater = true;
    // A sound still playing on the source, a footstep included, keeps the attack sound from
    // starting.
    if (!AttackSounds.empty())
        if (engine::AudioSource* source = audioSource.get(); source && !source->isPlaying()) {
            const int pick = runtime().random().range(0, static_cast<int>(AttackSounds.size()));
            source->PlayOneShot(AttackSounds[static_cast<size_t>(pick)]);
        }
    startSequence(DelayOnAnim(clipLength(anim, clip)));
}

// Steers by the difference between wanted and present velocity, so a zero "Vertical" axis brakes
// the body instead of letting it slide. Callers must hold the ground and lock conditions
// themselves.
void MeleeCharacterController::move(float speed) {
    engine::RigidBody* body = rb.get();
    if (!body) return;
    const glm::vec3 target =
        transform().transformDirection({0.0f, 0.0f, input().getAxis("Vertical")}) * speed;
    velocity = body->velocity();
    velocityChange = target - velocity;
    // The limit holds per world axis and per step. From rest facing +z at a run speed of 12, the
    // change of 12 is cut to 10, and the remaining 2 follows on the next step.
    velocityChange.x = std::clamp(velocityChange.x, -maxVelocityChange, maxVelocityChange);
    velocityChange.z = std::clamp(velocityChange.z, -maxVelocityChange, maxVelocityChange);
    // Leaves the vertical speed to gravity and jumping.
    velocityChange.y = 0.0f;
    body->addForce(velocityChange, engine::ForceMode::VelocityChange);
    // The turn is the axis value itself per physics step, not scaled by speed or time, so walking
    // and running turn equally fast.
    transform().rotate({0.0f, 1.0f, 0.0f}, input().getAxis("Horizontal"), engine::Space::Self);
}

// Varies the pitch by up to a tenth either way so repeated steps sound less alike, then restarts
// the interval that running and walking share.
void MeleeCharacterController::footstep() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->pitch = runtime().random().range(0.9f, 1.1f);
    source->PlayOneShot(footStepSound);
    footStepTimer = 0.0f;
}

// The order of the stages matters: an attack begun here sets `isWater` before the run and walk
// tests read it, so the same step does not also move the character.
void MeleeCharacterController::fixedUpdate() {
    const float dt = runtime().clock().deltaTime();
    const bool shift = input().getKey(engine::Key::LeftShift);
    bool skipRun = false;
    // A: the attack button.
    if (input().getMouseButton(1) && grounded) {
        // The button is tested as held, so keeping it down starts another attack once the lock is
        // released and the character is grounded.
        if (!isWater) startAttackFromButton();
        skipRun = true;
    }
    // R: run.
    if (!skipRun && shift && !isWater && grounded) {
        _characterState = CharacterState::Running;
        move(runSpeed);
        // Only forward or backward input counts as running; turning on the spot with shift held
        // shows the idle clip, whereas the walk branch below animates turning too.
        if (input().getAxis("Vertical") != 0.0f) {
            // With an interval of 0.3 s and steps of 0.02 s, a footstep sounds about every 15
            // steps.
            footStepTimer += dt;
            crossFade(run);
            _characterState = CharacterState::Running;
        } else {
            crossFade(idle);
            _characterState = CharacterState::Idle;
        }
        if (footStepTimer >= runFootStepSeconds) footstep();
    }
    // W: walk, tested on its own.
    if (!shift && !isWater && grounded) {
        _characterState = CharacterState::Walking;
        move(walkSpeed);
        if (input().getAxis("Vertical") != 0.0f || input().getAxis("Horizontal") != 0.0f) {
            crossFade(walk);
            _characterState = CharacterState::Walking;
        } else {
            crossFade(idle);
            _characterState = CharacterState::Idle;
        }
        const bool stepping = input().getKey(engine::Key::W) || input().getKey(engine::Key::A) ||
                              input().getKey(engine::Key::S) || input().getKey(engine::Key::D);
        // While none of the four keys is down the timer keeps its value, so a brief pause does not
        // restart the interval.
        if (stepping) {
            footStepTimer += dt;
            if (footStepTimer >= walkFootStepSeconds) footstep();
        }
    }
    // J: jump, also during an attack.
    if (canJump && input().getButton("Jump") && grounded) {
        // The horizontal part is what move() last stored, read before that call's own change was
        // added; the vertical part is set outright, whatever it was.
        if (engine::RigidBody* body = rb.get())
            body->setVelocity({velocity.x, CalculateJumpVerticalwalkSpeed(), velocity.z});
        crossFade(falling);
        _characterState = CharacterState::Jumping;
        grounded = false;
    }
    // G: its own gravity; grounded again only through a contact before the next step.
    if (engine::RigidBody* body = rb.get())
        body->addForce({0.0f, -gravity * body->mass(), 0.0f}, engine::ForceMode::Force);
    grounded = false;
}

// The direction of the contact is not looked at. The flag gates the attack button, running and
// walking as well as jumping, so the tag rule decides on which surfaces all of these work.
void MeleeCharacterController::contactStay(const engine::TriggerEvent& e) {
    if (e.tag == "Untagged" || !onlyJumpOnUntagged) grounded = true;
}

// Unlike the button's attack, this one shows no hit volumes, plays no sound and does not ask for
// ground contact.
void MeleeCharacterController::Attack() {
    if (isWater) return;
    const std::string& clip = randomAttack();
    const engine::AnimationPlayer* a = anim.get();
    crossFade(a && a->isPlaying(idle) ? HittedPlayerAnim : clip);
    _characterState = CharacterState::Attacking;
    isWater = true;
    startSequence(DelayOnAnim(clipLength(anim, clip)));
}

// Does not test `isWater`, so a hit reaction can begin in the middle of an attack. It shares the
// Attacking state, as there is none for being hit.
void MeleeCharacterController::hittedPlyer() {
    crossFade(HittedPlayerAnim);
    _characterState = CharacterState::Attacking;
    isWater = true;
    startSequence(hittedToWalk(1.3f));
}

// Leaves the state and animation alone; the next grounded step's run or walk branch sets them.
engine::Task MeleeCharacterController::DelayOnAnim(float ddddd) {
    co_await engine::seconds(ddddd);
    isWater = false;
    for (const engine::ObjectRef& volume : attackingObjects) common::setShown(volume, false);
}

// Returns to idle by itself, so the reaction ends visibly even if the character is off the ground.
engine::Task MeleeCharacterController::hittedToWalk(float ddddd) {
    co_await engine::seconds(ddddd);
    isWater = false;
    _characterState = CharacterState::Idle;
    crossFade(idle);
}

// ---------------------------------------------------------------- the simpler mover

void NewController::describe(engine::Describe<NewController>& d) {
    d.field("grounded", &NewController::grounded)
        .field("canJump", &NewController::canJump)
        .field("jumpHeight", &NewController::jumpHeight)
        .field("speed", &NewController::speed)
        .field("walkSpeed", &NewController::walkSpeed)
        .field("runSpeed", &NewController::runSpeed)
        .field("gravity", &NewController::gravity)
        .field("body", &NewController::body)
        .field("direction", &NewController::direction)
        .field("percent", &NewController::percent)
        .handler("Move", &NewController::Move)
        .handler("HandleRotation", &NewController::HandleRotation)
        .handler("HandleAnimations", &NewController::HandleAnimations);
}
DEFINE_COMPONENT(NewController)

void NewController::created() {
    body = engine::Ref<engine::RigidBody>(getComponent<engine::RigidBody>());
}

float NewController::CalculateJumpVerticalwalkSpeed() const {
    return std::sqrt(2.0f * jumpHeight * gravity);
}

// Move() must come first, because HandleRotation() uses the `direction` it stores.
void NewController::fixedUpdate() {
    Move();
    HandleRotation();
}

void NewController::Move() {
    const engine::Input& in = input();
    direction = {in.getAxisRaw("Horizontal"), 0.0f, in.getAxisRaw("Vertical")};
    // Keeps diagonals from being faster: (1, 0, 1) becomes about (0.71, 0, 0.71). Zero input is
    // left alone, since it has no direction to normalize.
    if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
    const float length = glm::length(direction);
    if (in.getButton("Fire1")) {
        percent = runSpeed * length;
        speed = 700.0f;
    } else {
        percent = walkSpeed * length;
        speed = 400.0f;
    }
    engine::RigidBody* b = body.get();
    if (!b) return;
    const bool jump = canJump && in.getButton("Jump") && grounded;
    // Only a jump clears the flag in this mover; it is not reset every step as in the melee
    // controller.
    if (jump) grounded = false;
    const engine::Camera* camera = engine::Camera::main();
    // With no main camera the identity rotation makes the input follow the world axes.
    const glm::quat turn = camera ? camera->transform().rotation() : glm::quat(1, 0, 0, 0);
    // `speed` is multiplied by the step's length, so the real velocity depends on it: at 0.02 s,
    // 400 gives 8 units per second and 700 gives 14.
    b->setVelocity(turn * direction * speed * runtime().clock().deltaTime());
    // An impulse changes the velocity at once here, and the line above replaces all of it: the
    // jump goes on top of the step's velocity, or it would never leave the ground.
    if (jump) b->addForce({0.0f, 100.0f, 0.0f}, engine::ForceMode::Impulse);
}

void NewController::HandleRotation() {
    // Without input the character keeps its facing instead of swinging round to the camera's yaw.
    if (glm::length(direction) == 0.0f) return;
    const engine::Camera* camera = engine::Camera::main();
    const float cameraYaw = camera ? camera->transform().eulerAngles().y : 0.0f;
    // Measured from +z towards +x, in degrees: input (1, 0, 0) gives 90, and a camera yaw of 30
    // makes it 120.
    const float yaw = std::atan2(direction.x, direction.z) * 57.29578f + cameraYaw;
    const glm::quat target = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    // Covers half the remaining angle each step, so a turn of 90 leaves 45, then 22.5, easing in
    // without a fixed turning speed.
    transform().setRotation(glm::slerp(transform().rotation(), target, 0.5f));
}

void NewController::contactStay(const engine::TriggerEvent& e) {
    if (e.tag == "Untagged") grounded = true;
}

}  // namespace player
