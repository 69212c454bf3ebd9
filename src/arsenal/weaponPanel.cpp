/*
 * Turns saved grant keys into owned weapons in one pass at scene start: describe() exposes the
 * object references to the scene, and started() walks a table that pairs each key with its
 * reference.
 */
#include "arsenal/weaponPanel.h"

#include "platform/core/scene_object.h"
#include "platform/fps/weapon.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace arsenal {

void weaponPanel::describe(engine::Describe<weaponPanel>& d) {
    d.field("Shotgun", &weaponPanel::Shotgun)
        .field("Thumper", &weaponPanel::Thumper)
        .field("Sluger", &weaponPanel::Sluger)
        .field("Pdr", &weaponPanel::Pdr)
        .field("M64c", &weaponPanel::M64c)
        .field("sniper", &weaponPanel::sniper)
        .field("Minigun", &weaponPanel::Minigun)
        .field("Smg", &weaponPanel::Smg)
        .field("Revolver", &weaponPanel::Revolver)
        .field("Pluser", &weaponPanel::Pluser)
        .field("Crossbow", &weaponPanel::Crossbow);
}
DEFINE_COMPONENT(weaponPanel)

void weaponPanel::started() {
    // The table holds pointers to the fields, so each reference is resolved only when its turn
    // comes. Key and field spellings differ in places: Slugger feeds Sluger and Pulser feeds
    // Pluser.
    const std::pair<const keys::IntKey*, const engine::ObjectRef*> grants[] = {
        {&keys::grant::Shotgun, &Shotgun},   {&keys::grant::Thumper, &Thumper},
        {&keys::grant::Slugger, &Sluger},    {&keys::grant::Pdr, &Pdr},
        {&keys::grant::M64c, &M64c},         {&keys::grant::Sniper, &sniper},
        {&keys::grant::Minigun, &Minigun},   {&keys::grant::Smg, &Smg},
        {&keys::grant::Revolver, &Revolver}, {&keys::grant::Pulser, &Pluser},
        {&keys::grant::Crossbow, &Crossbow}};
    for (const auto& [key, weapon] : grants) {
        if (key->get() != 1) continue;
        // An unset reference or an object without a WeaponBehavior is passed over, and the
        // remaining grants still apply.
        if (engine::SceneObject* o = weapon->get())
            if (auto* w = o->getComponent<engine::WeaponBehavior>()) w->haveWeapon = true;
    }
}

}  // namespace arsenal
