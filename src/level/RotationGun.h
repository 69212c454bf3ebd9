#pragma once
// A display weapon turning about the world's vertical axis, `rotation_speed` degrees per second of
// game time (so it stops while the clock is frozen).
#include "platform/core/component.h"

namespace level {

class RotationGun : public engine::Component {
    COMPONENT(RotationGun)
public:
    float rotation_speed = 0.0f;

protected:
    void update() override;
};

}  // namespace level
