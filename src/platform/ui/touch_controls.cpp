/*
 * Turns pointer events on screen widgets into axis, button, key and mouse state on the runtime's
 * Input. The joystick and the button write as the events arrive, while the swipe adds up movement
 * and writes it in update. The button's look is not written to Input at all: it gathers until
 * takeLook collects it. Each control lets go of what it drives when it is disabled.
 */
#include "platform/ui/touch_controls.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

void TouchJoystick::describe(Describe<TouchJoystick>& d) {
    d.field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .field("radius", &TouchJoystick::radius)
        .field("deadZone", &TouchJoystick::deadZone);
}
DEFINE_COMPONENT(TouchJoystick)

void TouchJoystick::follow(glm::vec2 canvasPos) {
    Rect r;
    if (!uiRectOf(object(), r) || radius <= 0.0f) return;
    // With radius 80, a finger 40 units right of the centre gives (0.5, 0) and one at 160 is cut
    // to (1, 0). Under a dead zone of 0.05, 2 units (0.025) give zero; past it the value is not
    // rescaled.
    glm::vec2 v = (canvasPos - r.center()) / radius;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    value_ = len <= deadZone ? glm::vec2(0.0f) : v;
    publish();
}

void TouchJoystick::pointerUp(const PointerEvent&) {
    value_ = {0, 0};
    publish();
}

void TouchJoystick::onDisabled() {
    value_ = {0, 0};
    publish();
}

void TouchJoystick::publish() {
    Input& input = runtime().input();
    input.setAxis(horizontalAxis, value_.x);
    input.setAxis(verticalAxis, value_.y);
}

void TouchButton::describe(Describe<TouchButton>& d) {
    d.field("button", &TouchButton::button)
        .field("key", &TouchButton::key)
        .field("mouseButton", &TouchButton::mouseButton)
        .field("lookPerUnit", &TouchButton::lookPerUnit);
}
DEFINE_COMPONENT(TouchButton)

void TouchButton::pointerUp(const PointerEvent&) {
    setHeld(false);
    look_ = glm::vec2(0.0f);
}

void TouchButton::onDisabled() {
    setHeld(false);
    look_ = glm::vec2(0.0f);
}

// A mouse drag is no look: with a mouse, looking is moving the mouse.
void TouchButton::drag(const PointerEvent& e) {
    if (lookPerUnit > 0.0f && e.pointerId != UiPointer::kMouse) look_ += e.delta * lookPerUnit;
}

glm::vec2 TouchButton::takeLook() {
    // Reading empties the sum, so each drag is handed out once; a second caller in the same frame
    // gets zero.
    const glm::vec2 d = look_;
    look_ = glm::vec2(0.0f);
    return d;
}

void TouchButton::setHeld(bool held) {
    // Only a change goes on to Input, so disabling a button that is not held sends no release.
    if (held_ == held) return;
    held_ = held;
    Input& input = runtime().input();
    // The three bindings are tested independently: a button with several set drives them all.
    if (!button.empty()) input.setButton(button, held);
    if (!key.empty()) {
        if (auto k = keyFromName(key))
            input.setKey(*k, held);
        else
            Log::warning("touch button on '" + object().path() + "' names no key '" + key + "'");
    }
    if (mouseButton >= 0) input.setMouseButton(mouseButton, held);
}

void TouchSwipe::describe(Describe<TouchSwipe>& d) {
    d.field("axis", &TouchSwipe::axis).field("axisPerUnit", &TouchSwipe::axisPerUnit);
}
DEFINE_COMPONENT(TouchSwipe)

void TouchSwipe::drag(const PointerEvent& e) {
    moved_ += e.delta.x;
}

// The pointer is stepped before every update, so a frame's movement is in by now; it counts for
// this frame only.
void TouchSwipe::update() {
    // The axis is written once more after movement stops. Moving 12 units at 0.1 sets 1.2; the
    // next still frame writes 0 and clears driving_, and from then on the axis is left alone.
    if (moved_ == 0.0f && !driving_) return;
    runtime().input().setAxis(axis, moved_ * axisPerUnit);
    driving_ = moved_ != 0.0f;
    moved_ = 0.0f;
}

void TouchSwipe::onDisabled() {
    moved_ = 0.0f;
    // An axis this swipe is not driving may hold another source's value, so it is not zeroed.
    if (driving_) runtime().input().setAxis(axis, 0.0f);
    driving_ = false;
}

}  // namespace engine
