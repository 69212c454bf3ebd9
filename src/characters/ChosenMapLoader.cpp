/*
 * Starts loading the play map as a sequence when Play is called; the dryScene flag is read at that
 * moment, so a later change does not alter the choice.
 */
#include "characters/ChosenMapLoader.h"

#include "platform/reflect/describe.h"
#include "state/AsynchronousLoad.h"
#include "state/shared.h"

namespace characters {

void ChosenMapLoader::describe(engine::Describe<ChosenMapLoader>& d) {
    d.handler("Play", &ChosenMapLoader::Play);
}
DEFINE_COMPONENT(ChosenMapLoader)

void ChosenMapLoader::Play() {
    startSequence(state::AsynchronousLoad(state::LoadVariant::WeaponShop,
                                          {state::shared::dryScene ? "Dry" : "snow green"}));
}

}  // namespace characters
