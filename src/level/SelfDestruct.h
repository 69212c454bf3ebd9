#pragma once
// Destroys its object `selfdestruct_in` seconds of game time after it starts; 0 keeps it for good.
#include "platform/core/component.h"

namespace level {

class SelfDestruct : public engine::Component {
    COMPONENT(SelfDestruct)
public:
    float selfdestruct_in = 4.0f;

protected:
    void started() override;
};

}  // namespace level
