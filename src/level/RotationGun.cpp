/*
 * Scales the turn by the frame's game time, so speed does not depend on frame rate: 90 degrees per
 * second over 0.5 seconds turns 45 degrees.
 */
#include "level/RotationGun.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

void RotationGun::describe(engine::Describe<RotationGun>& d) {
    d.field("rotation_speed", &RotationGun::rotation_speed);
}
DEFINE_COMPONENT(RotationGun)

void RotationGun::update() {
    const float degrees = runtime().clock().deltaTime() * rotation_speed;
    transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), degrees, engine::Space::World);
}

}  // namespace level
