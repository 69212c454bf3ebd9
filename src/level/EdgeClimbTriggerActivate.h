#pragma once
// A trigger volume in front of a ledge: when any body enters it, the ledge's climbing trigger (a
// box collider, switched off in the scene) is switched on.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace level {

class EdgeClimbTriggerActivate : public engine::Component {
    COMPONENT(EdgeClimbTriggerActivate)
public:
    engine::Ref<engine::BoxCollider> triggerToActivate;

protected:
    void triggerEnter(const engine::TriggerEvent& e) override;
};

}  // namespace level
