#pragma once
// A text that names the control the player has in hand: "Press A" needs a keyboard, a phone has
// a tap. The Text on the same object shows `keyboard` or `touch` as the player's controls are
// (Input::controls), from its start and again whenever they change.
#include <string>

#include "platform/core/component.h"
#include "platform/core/input.h"

namespace engine {

class ControlHint : public Component {
    COMPONENT(ControlHint)
public:
    std::string keyboard;
    std::string touch;

protected:
    void started() override { show(); }
    void update() override;

private:
    void show();
    Input::Controls shown_ = Input::Controls::Keyboard;
};

}  // namespace engine
