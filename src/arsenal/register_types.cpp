#include "arsenal/register_types.h"

#include "arsenal/AmmoCount.h"
#include "arsenal/AutoShoot.h"
#include "arsenal/GrenadeDisplay.h"
#include "arsenal/PlayLoadout.h"
#include "arsenal/SelectionMenu.h"
#include "arsenal/VideoWeapon.h"
#include "arsenal/WeaponIconsManager.h"
#include "arsenal/WeaponSelector.h"
#include "arsenal/weaponPanel.h"
#include "arsenal/weaponSelection.h"
#include "platform/core/type_info.h"

namespace arsenal {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<weaponSelection>();
    R::add<WeaponSelector>();
    R::add<GrenadeDisplay>();
    R::add<VideoWeapon>();
    R::add<SelectionMenu>();
    R::add<weaponPerchase>();
    // In play: the weapon display, the fire modes, the weapon grant and what the shops sold.
    R::add<WeaponIconsManager>();
    R::add<AmmoCount>();
    R::add<AutoShoot>();
    R::add<weaponPanel>();
    R::add<PlayLoadout>();
}

}  // namespace arsenal
