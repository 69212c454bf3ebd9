// The game's tests: the game's engine (platform types first, then the game's, its death rules)
// and the test components.
#include "game/make_engine.h"
#include "level/DisplayTimer.h"
#include "level/InGamelevleGreen.h"
#include "level/Level1.h"
#include "level/SpawnerList.h"
#include "level/TriggerHostage.h"
#include "platform/npc/enemy_behaviour.h"
#include "support/test_engine.h"

namespace test {

std::unique_ptr<engine::Engine> makeEngineUnderTest(engine::EngineOptions options) {
    auto made = game::makeEngine(std::move(options));
    registerTestTypes();
    return made;
}

void resetProcessWideState() {
    level::InGamelevleGreen::totalEnemies = 0;
    level::InGamelevleGreen::isGameStopped = false;
    level::Level1::totalEnimiesLenght = 0;
    level::Level1::SpawnCount = 0;
    level::SpawnerList::amountThings = 0;
    engine::EnemyBehaviour::death_counter = 0;
    level::DisplayTimer::minutes = 0.0f;
    level::DisplayTimer::seconds = 0.0f;
    level::DisplayTimer::isGameOver = false;
    level::TriggerHostage::isPicked = false;
    level::TriggerHostage::isPicked_hos = false;
}

}  // namespace test
