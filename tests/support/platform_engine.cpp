// The engine's own tests: the platform's types and the test components, nothing of the game.
#include "platform/engine/engine.h"
#include "platform/npc/enemy_behaviour.h"
#include "support/test_engine.h"

namespace test {

std::unique_ptr<engine::Engine> makeEngineUnderTest(engine::EngineOptions options) {
    auto made = std::make_unique<engine::Engine>(std::move(options));  // registers its own types
    registerTestTypes();
    return made;
}

void resetProcessWideState() {
    engine::EnemyBehaviour::death_counter = 0;
}

}  // namespace test
