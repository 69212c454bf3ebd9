#pragma once
// A display weapon turning about its own vertical axis, `rotation_speed` degrees per second of
// game time. Starting it sets the game clock running, whatever froze it before.
#include "platform/core/component.h"

namespace level {

class rotatorGuns : public engine::Component {
    COMPONENT(rotatorGuns)
public:
    float rotation_speed = 0.0f;

protected:
    void started() override;
    void update() override;
};

}  // namespace level
