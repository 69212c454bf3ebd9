#pragma once
// A button: clicks run the handlers the scene binds in onClick, then listeners added in code.
#include "platform/core/component.h"
#include "platform/reflect/event.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class Button : public Component, public PointerTarget {
    COMPONENT(Button)
public:
    bool interactable = true;
    Event onClick;

    // A click counts only on an interactable button of an active object; returns whether it did.
    bool click();
    bool pressed() const { return pressed_; }

    bool acceptsPointer() const override { return interactable; }
    void pointerDown(const PointerEvent&) override { pressed_ = true; }
    void pointerUp(const PointerEvent&) override { pressed_ = false; }
    void pointerClick(const PointerEvent&) override { click(); }

private:
    bool pressed_ = false;
};

}  // namespace engine
