#pragma once
// An image widget: a stock sprite or a solid colour, tinted, filled from 0 to 1 along a direction.
// A solid one may have rounded corners and an outline, which is how menus frame their panels.
// A visible image blocks the pointer for what lies behind it unless raycastTarget is off.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/ui/sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
    COMPONENT(Image)
public:
    SpriteName sprite;  // empty: a solid rectangle of `color`; else a sprite tinted by `color`
    Color color{1, 1, 1, 1};
    float cornerRadius = 0.0f;       // canvas units
    Color outlineColor{0, 0, 0, 0};  // drawn inside the edge, outlineWidth canvas units wide
    float outlineWidth = 0.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    void fieldsApplied() override { setFillAmount(fillAmount_); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
