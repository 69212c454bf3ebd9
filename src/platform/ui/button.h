#pragma once
// A button: clicks run the handlers the scene binds in onClick, then listeners added in code.
// Its look follows the pointer: the UI renderer multiplies the button's image (or, without one,
// its text) by the tint of its state. Tints above 1 brighten, so a dark button can light up.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/reflect/event.h"
#include "platform/ui/pointer_target.h"

namespace engine {

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component, public PointerTarget {
    COMPONENT(Button)
public:
    bool interactable = true;
    Event onClick;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{1.5f, 1.5f, 1.5f, 1.0f};
    Color pressedColor{0.6f, 0.6f, 0.6f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};

    // A click counts only on an interactable button of an active object; returns whether it did.
    bool click();
    bool pressed() const { return pressed_; }

    // The state to draw, given whether the pointer is over the button now: a press shows only
    // while the pointer stays on it, as leaving the button before release takes the click back.
    ButtonState state(bool pointerOver) const;
    const Color& tint(ButtonState s) const;
    // `base` multiplied by the state's tint, each channel kept within 0 to 1.
    Color tinted(const Color& base, bool pointerOver) const;

    bool acceptsPointer() const override { return interactable; }
    void pointerDown(const PointerEvent&) override { pressed_ = true; }
    void pointerUp(const PointerEvent&) override { pressed_ = false; }
    void pointerClick(const PointerEvent&) override { click(); }

protected:
    void onDisabled() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
