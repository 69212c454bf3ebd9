#pragma once
// Marks a hostage inside a rescue zone by being enabled; it does nothing itself.
#include "platform/core/component.h"

namespace level {

class ControllerHostage : public engine::Component {
    COMPONENT(ControllerHostage)
};

}  // namespace level
