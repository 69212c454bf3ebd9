#pragma once
// A slider: value kept inside [minValue, maxValue] (rounded when wholeNumbers); its value-change
// event fires only when the value really changes, also when code sets it.
#include "platform/core/component.h"
#include "platform/reflect/event.h"

namespace engine {

class Slider : public Component {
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

private:
    float constrain(float v) const;
    float value_ = 0.0f;
};

}  // namespace engine
