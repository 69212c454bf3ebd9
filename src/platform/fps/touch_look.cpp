/*
 * Adds up finger drags, scaled to look-axis units, until takeDelta() hands over the sum and
 * empties it, so several drag events within one frame all count and none counts twice.
 */
#include "platform/fps/touch_look.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

void TouchLookPad::describe(Describe<TouchLookPad>& d) {
    d.field("axisPerUnit", &TouchLookPad::axisPerUnit);
}
DEFINE_COMPONENT(TouchLookPad)

bool TouchLookPad::acceptsPointer() const {
    return !runtime().input().touches().empty();
}

void TouchLookPad::drag(const PointerEvent& e) {
    if (e.pointerId == UiPointer::kMouse) return;  // a mouse drag: the mouse looks by itself
    pending_ += e.delta * axisPerUnit;
}

glm::vec2 TouchLookPad::takeDelta() {
    const glm::vec2 d = pending_;
    pending_ = glm::vec2(0.0f);
    return d;
}

}  // namespace engine
