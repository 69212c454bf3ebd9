/*
 * Sets off a rocket's charge by time: enabling stamps the clock, start looks up the charge on the
 * same object, and update compares clock and stamp until the delay has passed.
 */
#include "player/RocketObject.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "player/Explosiverocket.h"

namespace player {

void RocketObject::describe(engine::Describe<RocketObject>& d) {
    d.field("fuseTimeAmt", &RocketObject::fuseTimeAmt)
        .field("startTime", &RocketObject::startTime)
        .field("ExplosiveObjectComponent", &RocketObject::ExplosiveObjectComponent)
        .field("WeaponBehaviorComponent", &RocketObject::WeaponBehaviorComponent);
}
DEFINE_COMPONENT(RocketObject)

void RocketObject::onEnabled() {
    // Stamped at each enabling, so a rocket that is disabled and enabled again gets its full delay
    // anew.
    startTime = static_cast<float>(runtime().clock().time());
}

void RocketObject::started() {
    ExplosiveObjectComponent = getComponent<Explosiverocket>();
}

void RocketObject::update() {
    Explosiverocket* charge = ExplosiveObjectComponent.get();
    if (!charge) return;
    // In the fields' own precision, so the moment of enabling never reads as past itself.
    if (static_cast<float>(runtime().clock().time()) > startTime + fuseTimeAmt)
        charge->ApplyDamage(charge->hitPoints + 1.0f);
}

}  // namespace player
