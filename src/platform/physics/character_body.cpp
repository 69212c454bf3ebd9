/*
 * Forwards a capsule's moves to the physics world and keeps the ground state and flags of the
 * latest one, while enabling, disabling or applying fields just marks the object dirty there.
 */
#include "platform/physics/character_body.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"

namespace engine {

int CharacterBody::Move(const glm::vec3& displacement) {
    const CapsuleMoveResult r = subsystem<PhysicsWorld>().moveCharacter(*this, displacement);
    grounded_ = r.grounded;
    flags_ = r.flags;
    return flags_;
}

void CharacterBody::onEnabled() {
    subsystem<PhysicsWorld>().markDirty(object());
}
void CharacterBody::onDisabled() {
    subsystem<PhysicsWorld>().markDirty(object());
}
void CharacterBody::fieldsApplied() {
    // A disabled body needs no mark here: onEnabled makes one when it comes into use.
    if (isActiveAndEnabled()) subsystem<PhysicsWorld>().markDirty(object());
}

void CharacterBody::describe(Describe<CharacterBody>& d) {
    // grounded_ and flags_ are left out: they are results that each Move overwrites, not settings.
    d.field("radius", &CharacterBody::radius_)
        .range(0, 1e6)
        .field("height", &CharacterBody::height_)
        .range(0, 1e6)
        .field("center", &CharacterBody::center_)
        .field("stepOffset", &CharacterBody::stepOffset)
        .field("slopeLimit", &CharacterBody::slopeLimit)
        .field("skinWidth", &CharacterBody::skinWidth)
        .field("collideWith", &CharacterBody::collideWith);
}
DEFINE_COMPONENT(CharacterBody)

}  // namespace engine
