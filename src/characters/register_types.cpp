/*
 * Hands each component type of the character screens to the engine's type registry, in one
 * function called from the game-wide registration.
 */
#include "characters/register_types.h"

#include "characters/CharacterCarousel.h"
#include "characters/CharacterSelector_2D_Drag.h"
#include "characters/ChosenMapLoader.h"
#include "characters/ExampleOpenSelector.h"
#include "characters/ExampleShopController.h"
#include "characters/MenuClock.h"
#include "characters/ScreenSwitch.h"
#include "characters/SelectableCharacter.h"
#include "platform/core/type_info.h"

namespace characters {

// A new component of this folder needs its own line here as well as its DEFINE_COMPONENT.
void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<CharacterSelectionController>();
    R::add<CharacterSelectionController2D>();
    R::add<ExampleShopController>();
    R::add<ExampleOpenSelector>();
    R::add<SelectableCharacter>();
    R::add<CharacterSelector_2D_Drag>();
    R::add<ScreenSwitch>();
    R::add<MenuClock>();
    R::add<ChosenMapLoader>();
}

}  // namespace characters
