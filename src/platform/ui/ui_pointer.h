#pragma once
// The pointer system: turns the mouse or the first touch into presses, clicks and drags on the
// top-most UI element under the pointer. An element that is hidden (faded out) lets the pointer
// through; a visible image or widget in front blocks whatever lies behind it, and only an
// interactable widget on top receives the press.
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace engine {

class World;
class Input;
class Component;
class SceneObject;

class UiPointer {
public:
    // Reads the pointer from the input model and sends this frame's events.
    void update(World& world, const Input& input);
    // The widget component that would take a press at this screen position, if any.
    Component* targetAt(World& world, glm::vec2 screenPosition) const;
    // Pixels the pointer must move while pressed before a press becomes a drag.
    float dragThreshold = 8.0f;

private:
    SceneObject* topElementAt(World& world, glm::vec2 screenPosition, glm::vec2* canvasPos) const;
    bool wasDown_ = false;
    bool dragging_ = false;
    ComponentId pressed_;
    glm::vec2 pressScreen_{0.0f};
    glm::vec2 pressCanvas_{0.0f};
    glm::vec2 lastCanvas_{0.0f};
};

}  // namespace engine
