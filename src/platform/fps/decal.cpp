/*
 * Exposes the fields of both components by name, and turns a stuck arrow into a loose, solid
 * object once its support is gone.
 */
#include "platform/fps/decal.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"

namespace engine {

void Decal::describe(Describe<Decal>& d) {
    d.field("parentObject", &Decal::parentObject);
}
DEFINE_COMPONENT(Decal)

void ArrowObject::describe(Describe<ArrowObject>& d) {
    d.field("body", &ArrowObject::body)
        .field("boxCollider", &ArrowObject::boxCollider)
        .field("falling", &ArrowObject::falling)
        .handler("Fall", &ArrowObject::Fall);
}
DEFINE_COMPONENT(ArrowObject)

void ArrowObject::Fall() {
    object().setParent(nullptr, true);
    if (RigidBody* b = body.get()) b->setKinematic(false);
    if (BoxCollider* c = boxCollider.get()) c->setTrigger(false);
    // FPSPlayer's use ray tests for this tag, so the arrow only counts as usable once it has come
    // off.
    object().setTag("Usable");
    falling = true;
}

}  // namespace engine
