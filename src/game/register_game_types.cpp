#include "game/register_game_types.h"

#include "level/register_types.h"
#include "state/register_types.h"

namespace game {

void registerGameTypes() {
    state::registerTypes();
    level::registerTypes();
}

}  // namespace game
