/*
 * Turns ownership records into usable weapons once, at scene start, by looking up each inventory
 * weapon's object name in the loadout table.
 */
#include "arsenal/PlayLoadout.h"

#include "arsenal/WeaponCatalogue.h"
#include "platform/core/scene_object.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/reflect/describe.h"

namespace arsenal {

void PlayLoadout::describe(engine::Describe<PlayLoadout>& d) {
    d.field("weapons", &PlayLoadout::weapons);
}
DEFINE_COMPONENT(PlayLoadout)

void PlayLoadout::started() {
    if (!weapons) weapons = getComponent<engine::PlayerWeapons>();
    const engine::PlayerWeapons* inventory = weapons.get();
    if (!inventory) return;
    // Empty slots are skipped. The flag is only ever set to true, so a weapon without a record
    // keeps what the scene gave it.
    for (const engine::Ref<engine::WeaponBehavior>& w : inventory->weapons)
        if (engine::WeaponBehavior* weapon = w.get();
            weapon && ownedForPlay(weapon->object().name()))
            weapon->haveWeapon = true;
}

}  // namespace arsenal
