/*
 * Switches the referenced box collider on at each trigger entry, whatever entered; nothing here
 * switches it off again, and an empty reference is skipped.
 */
#include "level/EdgeClimbTriggerActivate.h"

#include "platform/reflect/describe.h"

namespace level {

void EdgeClimbTriggerActivate::describe(engine::Describe<EdgeClimbTriggerActivate>& d) {
    d.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}
DEFINE_COMPONENT(EdgeClimbTriggerActivate)

void EdgeClimbTriggerActivate::triggerEnter(const engine::TriggerEvent&) {
    if (engine::BoxCollider* c = triggerToActivate.get()) c->setEnabled(true);
}

}  // namespace level
