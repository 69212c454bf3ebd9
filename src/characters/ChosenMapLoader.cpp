/*
 * Reads the static map flag when Play runs, not earlier, so the latest menu choice decides which
 * scene name the started loading sequence receives.
 */
#include "characters/ChosenMapLoader.h"

#include "menus/ControlBackground.h"
#include "platform/reflect/describe.h"
#include "state/AsynchronousLoad.h"

namespace characters {

void ChosenMapLoader::describe(engine::Describe<ChosenMapLoader>& d) {
    d.handler("Play", &ChosenMapLoader::Play);
}
DEFINE_COMPONENT(ChosenMapLoader)

void ChosenMapLoader::Play() {
    startSequence(
        state::AsynchronousLoad(state::LoadVariant::WeaponShop,
                                {menus::ControlBackground::isDryScene ? "Dry" : "snow green"}));
}

}  // namespace characters
