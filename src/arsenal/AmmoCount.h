#pragma once
// On each firearm: publishes the rounds in the magazine and the spare ammunition of its weapon
// every frame after movement. Only shown objects run, so the two counts are those of the weapon in
// hand; a weapon without one (a blade) leaves the last counts in place.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/fps/weapon.h"

namespace arsenal {

class AmmoCount : public engine::Component {
    COMPONENT(AmmoCount)
public:
    static int bull_left;  // rounds left in the magazine of the weapon in hand
    static int amoo_curr;  // spare ammunition of the weapon in hand

    engine::Ref<engine::WeaponBehavior> WeaponBehaviorScript;

protected:
    void started() override;
    void lateUpdate() override;
};

}  // namespace arsenal
