#include "arsenal/register_types.h"

#include "arsenal/SelectionMenu.h"
#include "arsenal/WeaponSelector.h"
#include "arsenal/weaponSelection.h"
#include "platform/core/type_info.h"

namespace arsenal {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<weaponSelection>();
    R::add<WeaponSelector>();
    R::add<SelectionMenu>();
    R::add<weaponPerchase>();
}

}  // namespace arsenal
