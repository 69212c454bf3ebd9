/*
 * Copies the object's name into the shared weapon-in-hand string on each update; nothing here
 * clears it when updates stop.
 */
#include "level/activatorGunner.h"

#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace level {

void activatorGunner::describe(engine::Describe<activatorGunner>& d) {
    d.shared("Weapon_Name", &activatorGunner::Weapon_Name);
}
DEFINE_COMPONENT(activatorGunner)

void activatorGunner::update() {
    Weapon_Name = object().name();
}

}  // namespace level
