#pragma once
// A toggle: its value-change event fires only when the value really changes, also when code sets
// it.
#include "platform/core/component.h"
#include "platform/reflect/event.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class Toggle : public Component, public PointerTarget {
    COMPONENT(Toggle)
public:
    bool interactable = true;
    Event onValueChanged;  // handed the new state

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // A player's tap: flips the toggle when it is interactable and active.
    bool tap();

    bool acceptsPointer() const override { return interactable; }
    void pointerClick(const PointerEvent&) override { tap(); }

private:
    bool isOn_ = false;
};

}  // namespace engine
