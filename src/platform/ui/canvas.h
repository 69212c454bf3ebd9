#pragma once
// The root of a UI tree. Its children lay out inside the screen, scaled so that the reference
// resolution fills the screen's height (phones differ in width far more than in height).
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class SceneObject;

// One drawable or hittable UI element, in draw order (later ones on top).
struct UiElement {
    SceneObject* object;
    Rect rect;    // canvas units
    float alpha;  // product of the panel fades above it
};

class Canvas : public Component {
    COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    int sortOrder = 0;  // higher canvases draw on top

    // Canvas units per screen pixel: how the reference resolution maps onto the screen.
    float scaleFactor(glm::vec2 screen) const;
    Rect canvasRect(glm::vec2 screen) const;
    glm::vec2 screenToCanvas(glm::vec2 screenPos, glm::vec2 screen) const;
    glm::vec2 canvasToScreen(glm::vec2 canvasPos, glm::vec2 screen) const;

    // Every active element below the canvas, parents before children, siblings in order.
    std::vector<UiElement> layout(glm::vec2 screen) const;
};

// The size of the screen UI lays out on, in pixels: the window's, or 1280 x 720 headless.
glm::vec2 screenSize();
void setScreenSize(glm::vec2 size);

// Where an object's UI rectangle is on the screen, in canvas units of its canvas; false when it is
// not under an active canvas.
bool uiRectOf(const SceneObject& object, Rect& rect, float* alpha = nullptr);
// True when the element is active, visible (not faded out) and overlaps the screen.
bool isOnScreen(const SceneObject& object);

}  // namespace engine
