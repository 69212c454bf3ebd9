/*
 * Compares the shared name of the weapon in hand with "Frag Grenade" on every late update and
 * shows either the icon or the firearm counter, hiding the other.
 */
#include "arsenal/GrenadeDisplay.h"

#include "game/common/ui.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "state/shared.h"

namespace arsenal {

void GrenadeDisplay::describe(engine::Describe<GrenadeDisplay>& d) {
    d.field("icon", &GrenadeDisplay::icon).field("firearmCounter", &GrenadeDisplay::firearmCounter);
}
DEFINE_COMPONENT(GrenadeDisplay)

void GrenadeDisplay::lateUpdate() {
    const bool grenade = state::shared::weaponInHand == "Frag Grenade";
    common::setShown(icon, grenade);
    common::setShown(firearmCounter, !grenade);
}

}  // namespace arsenal
