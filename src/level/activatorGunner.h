#pragma once
// On each weapon object the player can hold: while its object is shown it publishes the object's
// name as the weapon in hand, every frame. With several shown, the last to update wins.
#include <string>

#include "platform/core/component.h"
#include "state/shared.h"

namespace level {

class activatorGunner : public engine::Component {
    COMPONENT(activatorGunner)
public:
    // The scene-object name of the weapon shown in the player's hands; empty until one is shown,
    // and kept while none is.
    static inline std::string& Weapon_Name = state::shared::weaponInHand;

protected:
    void update() override;
};

}  // namespace level
