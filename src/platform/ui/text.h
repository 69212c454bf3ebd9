#pragma once
// A text widget.
#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
    COMPONENT(Text)
public:
    std::string text;
    int fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;

    // Bindable from events, as a scene wires a label to a slider or a button.
    void SetText(const std::string& value) { text = value; }
    void SetNumber(float value);
};

}  // namespace engine
