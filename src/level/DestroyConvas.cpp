/*
 * Takes a panel off the screen and schedules its owner's removal once an animator is no longer
 * enabled.
 */
#include "level/DestroyConvas.h"

#include "game/common/ui.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

void DestroyConvas::describe(engine::Describe<DestroyConvas>& d) {
    d.field("convas", &DestroyConvas::convas).field("anim", &DestroyConvas::anim);
}
DEFINE_COMPONENT(DestroyConvas)

void DestroyConvas::update() {
    const engine::Animator* a = anim.get();
    // An empty reference fails this test, so the teardown below runs then too.
    if (a && a->enabled()) return;
    common::setShown(convas, false);
    runtime().world().destroy(object(), kDestroyAfter);
}

}  // namespace level
