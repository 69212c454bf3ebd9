#pragma once
// The look area of a touch screen: a drag of a finger across it (usually the right half of the
// screen, behind the buttons) turns the view as the mouse does, while another finger holds the
// stick. Mouse drags are left alone: with a mouse, looking is moving the mouse.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class TouchLookPad : public Component, public PointerTarget {
    COMPONENT(TouchLookPad)
public:
    float axisPerUnit = 0.1f;  // look axis per canvas unit dragged (the mouse's per pixel)

    // The drag since the last call, in look-axis units; the look takes it once per frame.
    glm::vec2 takeDelta();

    // Only a finger takes the pad: a mouse press there is a shot, not the start of a drag.
    bool acceptsPointer() const override;
    void drag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent&) override { pending_ = glm::vec2(0.0f); }

private:
    glm::vec2 pending_{0.0f};
};

}  // namespace engine
