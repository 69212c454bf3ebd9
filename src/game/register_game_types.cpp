/*
 * Calls each game folder's own registration function in turn, from state to characters, so that
 * one call covers them all; a new folder adds its call here.
 */
#include "game/register_game_types.h"

#include "ads/register_types.h"
#include "arsenal/register_types.h"
#include "characters/register_types.h"
#include "level/register_types.h"
#include "menus/register_types.h"
#include "player/register_types.h"
#include "state/register_types.h"

namespace game {

void registerGameTypes() {
    state::registerTypes();
    menus::registerTypes();
    arsenal::registerTypes();
    level::registerTypes();
    player::registerTypes();
    ads::registerTypes();
    characters::registerTypes();
}

}  // namespace game
