#pragma once
// The pointer system: turns the mouse and each finger into presses, clicks and drags on the
// top-most UI element under it. An element that is hidden (faded out) lets the pointer through;
// a visible image or widget in front blocks whatever lies behind it, and only an interactable
// widget on top receives the press. Every finger is a pointer of its own (one holds the stick
// while another taps a button); the mouse counts while no finger is on the screen.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"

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
    // A widget a tap could reach now: it takes the pointer, the centre of its rectangle is on the
    // screen, and no element in front of it covers that centre.
    struct Reachable {
        Component* target;
        Rect rect;  // screen pixels
    };
    // Every reachable widget, the top-most first (the order a tap searches), from one layout of
    // the canvases: the gamepad's focus and back look for buttons this way.
    std::vector<Reachable> reachable(World& world) const;
    // Pixels the pointer must move while pressed before a press becomes a drag.
    float dragThreshold = 8.0f;
    // The pointer id of the mouse in pointer events; a finger's is its finger id.
    static constexpr int kMouse = -1;

private:
    struct Pointer {
        bool down = false;
        bool dragging = false;
        ComponentId pressed;
        glm::vec2 screen{0.0f};
        glm::vec2 pressScreen{0.0f};
        glm::vec2 pressCanvas{0.0f};
        glm::vec2 lastCanvas{0.0f};
    };
    void step(World& world, int id, Pointer& p, glm::vec2 screen, bool down);
    SceneObject* topElementAt(World& world, glm::vec2 screenPosition, glm::vec2* canvasPos) const;
    std::map<int, Pointer> pointers_;
};

}  // namespace engine
