#pragma once
// Layout rectangle of a UI element, relative to its parent's rectangle (or the canvas): anchors
// as fractions of the parent, an anchored position of the pivot, a size added to the anchors'
// span, and the object's local scale around the pivot. Units are canvas units: the canvas's
// reference resolution, origin at the bottom left, y up.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

class RectTransform : public Component {
    COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 30.0f};
    glm::vec2 pivot{0.5f, 0.5f};

    // Set by a panel animation while it plays: moves, scales and fades this element and its children.
    glm::vec2 animationOffset{0.0f};
    float animationScale = 1.0f;
    float animationAlpha = 1.0f;

    // Where the element is, in canvas units, given its parent's rectangle.
    Rect rectIn(const Rect& parent) const;
};

}  // namespace engine
