/*
 * Adds the menu component classes to the engine's type registry in one call, one add per class; a
 * new menu component needs its include and its own add here.
 */
#include "menus/register_types.h"

#include "menus/ControlBackground.h"
#include "menus/FullScreenSetting.h"
#include "menus/GameMenu.h"
#include "menus/GameSettings.h"
#include "menus/HelpTutorial.h"
#include "menus/MAINSelection.h"
#include "menus/MissionSelect.h"
#include "platform/core/type_info.h"

namespace menus {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<ControlBackground>();
    R::add<GameMenu>();
    R::add<MissionSelect>();
    R::add<MAINSelection>();
    R::add<GameSettings>();
    R::add<HelpTutorial>();
    R::add<FullScreenSetting>();
}

}  // namespace menus
