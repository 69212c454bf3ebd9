#pragma once
// A rocket's fuse: `fuseTimeAmt` seconds of game time after the rocket is enabled it forces its
// charge to go off, handing it one more point of damage than it has left, every frame from then
// on (the charge goes off once). While the game clock is frozen the fuse does not run out.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/fps/weapon.h"

namespace player {

class Explosiverocket;

class RocketObject : public engine::Component {
    COMPONENT(RocketObject)
public:
    float fuseTimeAmt = 0.0f;
    float startTime = 0.0f;
    engine::Ref<Explosiverocket> ExplosiveObjectComponent;
    engine::Ref<engine::WeaponBehavior> WeaponBehaviorComponent;  // kept for the scene; not used

protected:
    void onEnabled() override;
    void started() override;
    void update() override;
};

}  // namespace player
