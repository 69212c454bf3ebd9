#pragma once
// What a widget that takes pointer input implements. The pointer system finds the top-most UI
// element under the pointer; when that element's target is interactable it gets the events.
#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    glm::vec2 position;       // canvas units
    glm::vec2 pressPosition;  // where the press began
    glm::vec2 delta;          // since the last event
    int pointerId = 0;
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool acceptsPointer() const = 0;
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    virtual void pointerClick(const PointerEvent&) {}
    virtual void dragBegin(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void dragEnd(const PointerEvent&) {}
};

}  // namespace engine
