#include "platform/physics/character_body.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

int CharacterBody::Move(const glm::vec3& displacement) {
    const CapsuleMoveResult r = Engine::current().physics().moveCharacter(*this, displacement);
    grounded_ = r.grounded;
    flags_ = r.flags;
    return flags_;
}

void CharacterBody::onEnabled() {
    Engine::current().physics().markDirty(object());
}
void CharacterBody::onDisabled() {
    Engine::current().physics().markDirty(object());
}
void CharacterBody::fieldsApplied() {
    if (isActiveAndEnabled()) Engine::current().physics().markDirty(object());
}

void CharacterBody::describe(Describe<CharacterBody>& d) {
    d.field("radius", &CharacterBody::radius)
        .field("height", &CharacterBody::height)
        .field("center", &CharacterBody::center)
        .field("stepOffset", &CharacterBody::stepOffset)
        .field("slopeLimit", &CharacterBody::slopeLimit)
        .field("skinWidth", &CharacterBody::skinWidth)
        .field("collideWith", &CharacterBody::collideWith);
}
REGISTER_COMPONENT(CharacterBody)

}  // namespace engine
