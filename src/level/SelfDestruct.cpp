/*
 * Hands the delayed destruction to the world once, at the start, so no countdown is kept here and
 * the delay is not read again.
 */
#include "level/SelfDestruct.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

void SelfDestruct::describe(engine::Describe<SelfDestruct>& d) {
    d.field("selfdestruct_in", &SelfDestruct::selfdestruct_in);
}
DEFINE_COMPONENT(SelfDestruct)

void SelfDestruct::started() {
    if (selfdestruct_in != 0.0f) runtime().world().destroy(object(), selfdestruct_in);
}

}  // namespace level
