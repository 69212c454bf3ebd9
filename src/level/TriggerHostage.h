#pragma once
// A rescue zone: marks a hostage that enters it and unmarks whatever leaves it. A rescue neither
// ends nor wins the level.
#include "platform/core/component.h"

namespace level {

class TriggerHostage : public engine::Component {
    COMPONENT(TriggerHostage)
public:
    // A hostage has entered a rescue zone; nothing reads them.
    static bool isPicked;
    static bool isPicked_hos;

protected:
    void started() override;
    void triggerEnter(const engine::TriggerEvent& e) override;
    void triggerExit(const engine::TriggerEvent& e) override;
};

}  // namespace level
