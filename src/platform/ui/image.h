#pragma once
// An image widget: a sprite or a solid colour, tinted, filled from 0 to 1 along a direction.
// A visible image blocks the pointer for what lies behind it unless raycastTarget is off.
#include <string>

#include "platform/math/color.h"
#include "platform/core/component.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
    COMPONENT(Image)
public:
    std::string sprite;  // empty: a solid rectangle of `color`
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    void fieldsApplied() override { setFillAmount(fillAmount_); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
