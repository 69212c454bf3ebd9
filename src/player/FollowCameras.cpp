/*
 * Moves two kinds of follower by writing their positions outright each frame from the target's
 * current placement, so no error builds up. Both measure their starting geometry once in
 * started(), and both do nothing while the target is missing. The camera works in lateUpdate() and
 * turns the target before placing itself, so it sees that frame's yaw.
 */
#include "player/FollowCameras.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace player {

void MyCamera::describe(engine::Describe<MyCamera>& d) {
    d.field("target", &MyCamera::target)
        .field("rotateSpeed", &MyCamera::rotateSpeed)
        .field("offset", &MyCamera::offset);
}
DEFINE_COMPONENT(MyCamera)

void MyCamera::started() {
    // Points from the camera to the target in world axes, which is why lateUpdate() subtracts it.
    if (const engine::SceneObject* t = target.get())
        offset = t->transform().position() - transform().position();
}

void MyCamera::lateUpdate() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    t->transform().rotate({0.0f, 1.0f, 0.0f}, runtime().input().getAxis("Mouse X") * rotateSpeed,
                          engine::Space::Self);
    const float yaw = t->transform().eulerAngles().y;
    const glm::quat q = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    // With the target at the origin and an offset of (0, -2, 5), yaw 0 puts the camera at (0, 2,
    // -5) and yaw 90 at (-5, 2, 0).
    transform().setPosition(t->transform().position() - q * offset);
    transform().lookAt(t->transform().position());
}

void ConstantDistance::describe(engine::Describe<ConstantDistance>& d) {
    d.field("Target", &ConstantDistance::Target)
        .field("Distance", &ConstantDistance::Distance)
        .field("FlareEmitter", &ConstantDistance::FlareEmitter)
        .field("initialDirection", &ConstantDistance::initialDirection)
        .field("worldPosition", &ConstantDistance::worldPosition)
        .field("localDirection", &ConstantDistance::localDirection)
        .field("localPosition", &ConstantDistance::localPosition)
        .field("lastRotation", &ConstantDistance::lastRotation);
}
DEFINE_COMPONENT(ConstantDistance)

void ConstantDistance::recomputeLocals(const engine::Transform& target) {
    // Turning the world direction into the target's space cancels the target's rotation when
    // place() turns it back.
    localDirection = target.inverseTransformDirection(initialDirection);
    localPosition = localDirection * Distance;
}

void ConstantDistance::place(const engine::Transform& target) {
    worldPosition = target.transformPoint(localPosition);
    if (engine::SceneObject* emitter = FlareEmitter.get())
        emitter->transform().setPosition(worldPosition);
}

void ConstantDistance::started() {
    FlareEmitter = engine::ObjectRef(&object());
    const engine::SceneObject* t = Target.get();
    if (!t) return;
    const glm::vec3 away = transform().position() - t->transform().position();
    // Normalizing a zero vector would give NaN, so coinciding objects get a zero direction and the
    // follower sits on the target.
    initialDirection = glm::length(away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f);
    recomputeLocals(t->transform());
    place(t->transform());
}

void ConstantDistance::update() {
    const engine::SceneObject* t = Target.get();
    if (!t) return;
    const glm::quat r = t->transform().rotation();
    if (r.x != lastRotation.x || r.y != lastRotation.y || r.z != lastRotation.z ||
        r.w != lastRotation.w)
        recomputeLocals(t->transform());
    // Runs even when the rotation is unchanged, because the target may have moved.
    place(t->transform());
    lastRotation = r;
}

}  // namespace player
