#pragma once
// What is drawn over every canvas, last: an overlay paints through a Painter, which the UI
// renderer hands it each frame, so the overlay's owner (the ads) needs nothing of how the UI is
// drawn. The engine provides the overlay. Points are screen pixels from the top left, y down.
#include <string>

#include <glm/glm.hpp>

#include "platform/math/color.h"

namespace engine {

class Painter {
public:
    virtual void fillRect(glm::vec2 topLeft, glm::vec2 bottomRight, const Color& colour,
                          float rounding = 0.0f) = 0;
    virtual void strokeRect(glm::vec2 topLeft, glm::vec2 bottomRight, const Color& colour,
                            float rounding, float thickness) = 0;
    virtual void fillCircle(glm::vec2 centre, float radius, const Color& colour, int segments) = 0;
    virtual void strokeCircle(glm::vec2 centre, float radius, const Color& colour, int segments,
                              float thickness) = 0;
    virtual void fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& colour) = 0;
    virtual void line(glm::vec2 from, glm::vec2 to, const Color& colour, float thickness) = 0;
    // Text in the UI's font at `size` pixels, its top left at `topLeft`.
    virtual void text(glm::vec2 topLeft, float size, const Color& colour,
                      const std::string& text) = 0;
    virtual glm::vec2 textSize(float size, const std::string& text) const = 0;

protected:
    ~Painter() = default;
};

class ScreenOverlay {
public:
    // `screen` is the viewport's size in pixels.
    virtual void paint(Painter& painter, glm::vec2 screen) const = 0;

protected:
    ~ScreenOverlay() = default;
};

}  // namespace engine
