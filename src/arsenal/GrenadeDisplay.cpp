#include "arsenal/GrenadeDisplay.h"

#include "level/activatorGunner.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace arsenal {

void GrenadeDisplay::describe(engine::Describe<GrenadeDisplay>& d) {
    d.field("icon", &GrenadeDisplay::icon).field("firearmCounter", &GrenadeDisplay::firearmCounter);
}
DEFINE_COMPONENT(GrenadeDisplay)

void GrenadeDisplay::lateUpdate() {
    const bool grenade = level::activatorGunner::Weapon_Name == "Frag Grenade";
    if (engine::SceneObject* o = icon.get()) o->setActive(grenade);
    if (engine::SceneObject* o = firearmCounter.get()) o->setActive(!grenade);
}

}  // namespace arsenal
