/*
 * Sets the time scale to 1 at the start, then turns the object by frame time times speed about its
 * own axis, so a tilted weapon spins around its tilted vertical.
 */
#include "level/rotatorGuns.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

void rotatorGuns::describe(engine::Describe<rotatorGuns>& d) {
    d.field("rotation_speed", &rotatorGuns::rotation_speed);
}
DEFINE_COMPONENT(rotatorGuns)

void rotatorGuns::started() {
    runtime().clock().setTimeScale(1.0f);
}

void rotatorGuns::update() {
    const float degrees = runtime().clock().deltaTime() * rotation_speed;
    transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), degrees, engine::Space::Self);
}

}  // namespace level
