// Registration and behaviour of the basic widgets.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace engine {

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial"};
};

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .handler("SetText", &Text::SetText)
        .handler("SetNumber", &Text::SetNumber);
}
DEFINE_COMPONENT(Text)

void Text::SetNumber(float value) {
    // A stream writes up to six significant digits and no trailing zeros: 3 gives 3, 0.5 gives
    // 0.5, 1234567 gives 1.23457e+06.
    std::ostringstream out;
    out << value;
    text = out.str();
}

// The fillAmount field is bound straight to the member, while the SetFillAmount handler goes
// through the clamp.
void Image::describe(Describe<Image>& d) {
    d.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("cornerRadius", &Image::cornerRadius)
        .field("outlineColor", &Image::outlineColor)
        .field("outlineWidth", &Image::outlineWidth)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount_)
        .field("raycastTarget", &Image::raycastTarget)
        .handler("SetFillAmount", &Image::setFillAmount);
}
DEFINE_COMPONENT(Image)

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Button::describe(Describe<Button>& d) {
    // The tints multiply the colour they tint: above 1 they brighten it (the highlight's 1.5).
    constexpr float kBrightest = 4.0f;
    d.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .range(0, kBrightest)
        .field("highlightedColor", &Button::highlightedColor)
        .range(0, kBrightest)
        .field("pressedColor", &Button::pressedColor)
        .range(0, kBrightest)
        .field("disabledColor", &Button::disabledColor)
        .range(0, kBrightest);
}
DEFINE_COMPONENT(Button)

bool Button::click() {
    // The result tells the caller whether onClick was raised or the click was refused.
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

// Disabled wins over the pointer, and a held button whose pointer has moved off shows as Normal
// rather than Pressed.
ButtonState Button::state(bool pointerOver) const {
    if (!interactable) return ButtonState::Disabled;
    if (!pointerOver) return ButtonState::Normal;
    return pressed_ ? ButtonState::Pressed : ButtonState::Highlighted;
}

const Color& Button::tint(ButtonState s) const {
    switch (s) {
        case ButtonState::Highlighted:
            return highlightedColor;
        case ButtonState::Pressed:
            return pressedColor;
        case ButtonState::Disabled:
            return disabledColor;
        case ButtonState::Normal:
            break;
    }
    return normalColor;
}

Color Button::tinted(const Color& base, bool pointerOver) const {
    const Color& t = tint(state(pointerOver));
    auto channel = [](float a, float b) { return std::clamp(a * b, 0.0f, 1.0f); };
    return {channel(base.r, t.r), channel(base.g, t.g), channel(base.b, t.b), channel(base.a, t.a)};
}

// isOn is bound to the member, so writing the field does not raise onValueChanged; the SetIsOn
// handler does when the value changes.
void Toggle::describe(Describe<Toggle>& d) {
    d.field("interactable", &Toggle::interactable)
        .field("isOn", &Toggle::isOn_)
        .field("onValueChanged", &Toggle::onValueChanged)
        .handler("SetIsOn", &Toggle::setIsOn);
}
DEFINE_COMPONENT(Toggle)

void Toggle::setIsOn(bool on) {
    // An unchanged value raises no event, so two toggles that copy their state to each other from
    // onValueChanged come to rest.
    if (on == isOn_) return;
    // Stored before the event, so a listener that reads the toggle sees the new value.
    isOn_ = on;
    onValueChanged.invoke(Arg(on));
}

bool Toggle::tap() {
    if (!interactable || !isActiveAndEnabled()) return false;
    setIsOn(!isOn_);
    return true;
}

void Slider::describe(Describe<Slider>& d) {
    d.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .handler("SetValue", &Slider::setValue);
}
DEFINE_COMPONENT(Slider)

float Slider::constrain(float v) const {
    // Sorted first because std::clamp needs its lower bound not above the upper, and the limits
    // may be set the wrong way round.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::fieldsApplied() {
    if (maxValue < minValue)
        Log::warning("slider on '" + object().path() + "' has maxValue below minValue");
    // Corrected in place rather than through setValue, so no onValueChanged is raised.
    value_ = constrain(value_);
}

void Slider::setValue(float v) {
    v = constrain(v);
    // Compared after constraining: with whole numbers from 0 to 10 and a value of 4, asking for
    // 4.3 rounds to 4 and raises nothing.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(Arg(v));
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero. Swapped limits work too: from 10 to 0, a
    // value of 7 gives -3 / -10, which is 0.3.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::followPointer(const PointerEvent& e) {
    Rect r;
    if (!interactable || !uiRectOf(object(), r) || r.size().x <= 0) return;
    // Clamped so that a pointer past either end holds the slider at that limit. With a rectangle
    // from x 100 to 300 and a range of 0 to 10, x 175 gives 0.375 and so 3.75, or 4 with
    // wholeNumbers.
    const float t = std::clamp((e.position.x - r.min.x) / r.size().x, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void ScrollRect::describe(Describe<ScrollRect>& d) {
    d.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("onBeginDrag", &ScrollRect::onBeginDrag)
        .field("onEndDrag", &ScrollRect::onEndDrag);
}
DEFINE_COMPONENT(ScrollRect)

void ScrollRect::dragBegin(const PointerEvent&) {
    dragging_ = true;
    onBeginDrag.invoke();
}

void ScrollRect::drag(const PointerEvent& e) {
    SceneObject* c = content.get();
    auto* rt = c ? c->getComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The delta is the movement since the pointer's previous step, so it is added to the position;
    // an axis that is switched off adds 0.
    rt->anchoredPosition += glm::vec2(horizontal ? e.delta.x : 0.0f, vertical ? e.delta.y : 0.0f);
}

void ScrollRect::dragEnd(const PointerEvent&) {
    // Cleared before the event, so the drag already counts as over when listeners run.
    dragging_ = false;
    onEndDrag.invoke();
}

}  // namespace engine
