/*
 * Copies a weapon's two ammunition counts into static fields in lateUpdate. The statics are shared
 * by all instances, so the last one to run in a frame sets the values that readers see.
 */
#include "arsenal/AmmoCount.h"

#include "platform/reflect/describe.h"

namespace arsenal {

int AmmoCount::bull_left = 0;
int AmmoCount::amoo_curr = 0;

void AmmoCount::describe(engine::Describe<AmmoCount>& d) {
    d.field("WeaponBehaviorScript", &AmmoCount::WeaponBehaviorScript)
        .shared("bull_left", &AmmoCount::bull_left)
        .shared("amoo_curr", &AmmoCount::amoo_curr);
}
DEFINE_COMPONENT(AmmoCount)

void AmmoCount::started() {
    WeaponBehaviorScript = getComponent<engine::WeaponBehavior>();
}

void AmmoCount::lateUpdate() {
    const engine::WeaponBehavior* w = WeaponBehaviorScript.get();
    if (!w) return;
    bull_left = w->bulletsLeft;
    amoo_curr = w->ammo;
}

}  // namespace arsenal
