#pragma once
// The root of a UI tree, and its scaler. Its children lay out inside the screen in canvas units:
// the screen's size divided by the scale factor, which maps the reference resolution onto the
// screen as the screen match mode says:
//
//   MatchWidthOrHeight  the reference's width (matchWidthOrHeight 0) or height (1) fills the
//                       screen's; in between, a blend taken in log space, so that a screen twice as
//                       wide and half as tall as the reference scales by 1 at 0.5
//   Expand              the whole reference rectangle fits on the screen; the canvas grows along
//                       the screen's longer side
//   Shrink              the reference rectangle covers the screen; the canvas is cropped along
//                       the screen's longer side
//
// The default matches the height: landscape phones differ in width far more than in height, so
// text and buttons keep their size against the screen's height, and a layout made for the
// narrowest landscape screen (4:3, 960 x 720 canvas units) fits every wider one.
//
// The safe rectangle is the screen less its safe insets (a notch, rounded corners: see
// screen.h). Elements lay out inside it, so nothing anchored to a corner or an edge sits
// under the notch; an element stretched over its whole parent both ways (a backdrop, a dimming
// layer, a panel) still covers the parent's whole rectangle, and its children lay out inside the
// safe part of it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace engine {

class SceneObject;

// One drawable or hittable UI element, in draw order (later ones on top).
struct UiElement {
    SceneObject* object;
    Rect rect;    // canvas units
    float alpha;  // product of the panel fades above it
};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
    COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution = kReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 1.0f;  // 0: match the width, 1: the height
    int sortOrder = 0;                // higher canvases draw on top

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFactor(glm::vec2 screen) const;
    Rect canvasRect(glm::vec2 screen) const;
    // The canvas rectangle less the screen's safe insets, in canvas units.
    Rect safeRect(glm::vec2 screen) const;
    glm::vec2 screenToCanvas(glm::vec2 screenPos, glm::vec2 screen) const;
    glm::vec2 canvasToScreen(glm::vec2 canvasPos, glm::vec2 screen) const;

    // Every active element below the canvas, parents before children, siblings in order.
    std::vector<UiElement> layout(glm::vec2 screen) const;

    void fieldsApplied() override;

    ~Canvas() override;

protected:
    void created() override;

private:
    Screen* screen_ = nullptr;  // the one it joined (its engine's)
};

// Where an object's UI rectangle is on the screen, in canvas units of its canvas; false when it is
// not under an active canvas.
bool uiRectOf(const SceneObject& object, Rect& rect, float* alpha = nullptr);
// True when the element is active, visible (not faded out) and overlaps the screen.
bool isOnScreen(const SceneObject& object);

}  // namespace engine
