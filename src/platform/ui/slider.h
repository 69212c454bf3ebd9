#pragma once
// A slider: value kept inside [minValue, maxValue] (rounded when wholeNumbers); its value-change
// event fires only when the value really changes, also when code sets it. Dragging or pressing
// along its rectangle moves the value from the left end (minValue) to the right (maxValue).
#include "platform/core/component.h"
#include "platform/reflect/event.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class Slider : public Component, public PointerTarget {
    COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event onValueChanged;  // handed the new value

    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;

    void fieldsApplied() override;

    bool acceptsPointer() const override { return interactable; }
    void pointerDown(const PointerEvent& e) override { followPointer(e); }
    void drag(const PointerEvent& e) override { followPointer(e); }

private:
    void followPointer(const PointerEvent& e);
    float constrain(float v) const;
    float value_ = 0.0f;
};

}  // namespace engine
