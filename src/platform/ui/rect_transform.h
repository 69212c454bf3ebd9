#pragma once
// Layout rectangle of a UI element, relative to its parent's rectangle (or the canvas). Units are
// canvas units (see Canvas), origin at the bottom left, y up.
//
//   anchorMin, anchorMax  where the element hangs in its parent, as fractions of the parent's
//                         size: the same point for a corner or an edge's middle ("UpperRight"),
//                         two points for a stretch ("LowerLeft" to "UpperRight" fills the parent)
//   pivot                 the element's own reference point, as fractions of its size; it sits
//                         `anchoredPosition` away from the anchors' point of the same fractions,
//                         and scaling keeps it in place
//   sizeDelta             the size added to the span between the anchors: the whole size when the
//                         anchors meet, an inset (negative) or outset when they stretch
//
// offsetMin and offsetMax are the same placement told as the distances of the lower left and the
// upper right corner from their anchors, as toolkits that inset a stretched element speak of it.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // `o` lies wholly inside this rectangle, allowing `slack` units for rounding.
    bool encloses(const Rect& o, float slack = 0.0f) const {
        return o.min.x >= min.x - slack && o.min.y >= min.y - slack && o.max.x <= max.x + slack &&
               o.max.y <= max.y + slack;
    }
};

// A point of a rectangle as fractions of its size: (0, 0) the lower left, (1, 1) the upper right.
// Scene files give it as [x, y] or by name, as text alignment names its nine points: "UpperLeft",
// "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
// "LowerCenter", "LowerRight".
struct RectPoint : glm::vec2 {
    constexpr RectPoint() : glm::vec2(0.0f) {}
    constexpr RectPoint(float x, float y) : glm::vec2(x, y) {}
    constexpr RectPoint(const glm::vec2& v) : glm::vec2(v) {}
};

class RectTransform : public Component {
    COMPONENT(RectTransform)
public:
    RectPoint anchorMin{0.5f, 0.5f};
    RectPoint anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 30.0f};
    RectPoint pivot{0.5f, 0.5f};

    // Set by a panel animation while it plays: moves, scales and fades this element and its
    // children.
    glm::vec2 animationOffset{0.0f};
    float animationScale = 1.0f;
    float animationAlpha = 1.0f;

    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    // Moves one corner and keeps the other where it is.
    void setOffsetMin(glm::vec2 offset);
    void setOffsetMax(glm::vec2 offset);

    // Where the element is, in canvas units, given its parent's rectangle.
    Rect rectIn(const Rect& parent) const;
    // Where it rests when its panel animation is not moving it (on screen, full size).
    Rect restingRectIn(const Rect& parent) const;

    void fieldsApplied() override;
};

}  // namespace engine
