#pragma once
// Virtual touch controls: an on-screen joystick that drives two named axes, on-screen buttons
// that hold a named button, a key or a mouse button while pressed, and a swipe area whose finger
// movement drives an axis as the mouse drives "Mouse X". The input model sees them as it sees a
// keyboard, a mouse or a stick.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class TouchJoystick : public Component, public PointerTarget {
    COMPONENT(TouchJoystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 80.0f;    // canvas units from the centre to full deflection
    float deadZone = 0.05f;  // fraction of the radius that reads as no input

    glm::vec2 value() const { return value_; }

    bool acceptsPointer() const override { return true; }
    void pointerDown(const PointerEvent& e) override { follow(e.position); }
    void drag(const PointerEvent& e) override { follow(e.position); }
    void pointerUp(const PointerEvent&) override;

protected:
    void onDisabled() override;

private:
    void follow(glm::vec2 canvasPos);
    void publish();
    glm::vec2 value_{0.0f};
};

// A finger that presses the button may also drag from it and keep it held wherever it goes: with
// `lookPerUnit` above 0 the drag is a look as well (FIRE, so one thumb aims while it fires), taken
// by the first-person look as the touch look pad's drag is.
class TouchButton : public Component, public PointerTarget {
    COMPONENT(TouchButton)
public:
    std::string button;        // a named button ("Jump", "Fire1"), or
    std::string key;           // a key name ("LeftShift", "W"), or
    int mouseButton = -1;      // a mouse button (1: the secondary button)
    float lookPerUnit = 0.0f;  // look axis per canvas unit a finger drags it (0: no look)

    bool held() const { return held_; }
    // The finger's drag since the last call, in look-axis units.
    glm::vec2 takeLook();

    bool acceptsPointer() const override { return true; }
    void pointerDown(const PointerEvent&) override { setHeld(true); }
    void pointerUp(const PointerEvent&) override;
    void drag(const PointerEvent& e) override;

protected:
    void onDisabled() override;

private:
    void setHeld(bool held);
    bool held_ = false;
    glm::vec2 look_{0.0f};
};

// A finger dragged across the area moves the axis by its movement per frame, in the mouse's
// measure (axis units per canvas unit, as the mouse gives per pixel); the axis is 0 in a frame the
// finger does not move.
class TouchSwipe : public Component, public PointerTarget {
    COMPONENT(TouchSwipe)
public:
    std::string axis = "Mouse X";
    float axisPerUnit = 0.1f;

    bool acceptsPointer() const override { return true; }
    void drag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent&) override { moved_ = 0.0f; }

protected:
    void update() override;
    void onDisabled() override;

private:
    float moved_ = 0.0f;  // canvas units since the last update
    bool driving_ = false;
};

}  // namespace engine
