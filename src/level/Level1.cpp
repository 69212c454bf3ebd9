#include "level/Level1.h"

#include <algorithm>

#include "level/InGamelevleGreen.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace level {

int Level1::totalEnimiesLenght = 0;
int Level1::SpawnCount = 0;

void Level1::describe(engine::Describe<Level1>& d) {
    d.field("enemies", &Level1::enemies)
        .field("points", &Level1::points)
        .field("runTime", &Level1::runTime)
        .field("currentRunTime", &Level1::currentRunTime)
        .field("isGreeterValue", &Level1::isGreeterValue)
        .shared("totalEnimiesLenght", &Level1::totalEnimiesLenght)
        .shared("SpawnCount", &Level1::SpawnCount);
}
DEFINE_COMPONENT(Level1)

void Level1::created() {
    SpawnCount = 6;
}

void Level1::started() {
    if (totalEnimiesLenght <= 1) {
        totalEnimiesLenght = static_cast<int>(enemies.size());
        if (totalEnimiesLenght <= 0) {
            totalEnimiesLenght = keys::LenghtEnimes.get();
            engine::Log::info("lenth of enemies: " + std::to_string(totalEnimiesLenght));
        }
    }
    const int stored = keys::totalenemies.get();
    InGamelevleGreen::totalEnemies = stored >= 1 ? stored : 6;
}

void Level1::update() {
    const int deaths = engine::EnemyBehaviour::death_counter;
    if (deaths % 4 != 0) {
        isGreeterValue = true;
    } else if (isGreeterValue) {
        const int left = InGamelevleGreen::totalEnemies - deaths;
        SpawnCount = left < 5 ? left : 4;
        isGreeterValue = false;
    }
    if (SpawnCount >= 1) {
        currentRunTime += engine::runtime().clock().deltaTime();
        if (currentRunTime >= runTime) {
            currentRunTime = 0.0f;
            startSequence(SpawnEnemies(3.0f));
        }
    }
}

const engine::SceneObject* Level1::kindToSpawn() {
    const int kinds = static_cast<int>(enemies.size());
    if (kinds == 0) return nullptr;
    // The level advance can take the kind number to 0 (it falls back to a key nothing writes); such
    // a wave comes from the end of the list, as a new scene's start would restart the cycle. Only
    // this spawn's choice falls back: the shared kind number stays as the level controller left
    // it, for the next play scene's start rule to see.
    const int kind =
        totalEnimiesLenght < 1 || totalEnimiesLenght > kinds ? kinds : totalEnimiesLenght;
    return enemies[static_cast<size_t>(kind - 1)].get();
}

engine::Task Level1::SpawnEnemies(float seconds) {
    if (SpawnCount <= 0) co_return;
    SpawnCount -= 1;
    co_await engine::seconds(seconds);
    const engine::SceneObject* kind = kindToSpawn();
    if (!kind) {
        engine::Log::warning("Level1 on '" + object().path() + "' has no enemy kinds to spawn");
    } else if (points.empty()) {
        engine::Log::warning("Level1 on '" + object().path() + "' has no spawn points");
    } else {
        // A refill can leave SpawnCount at 0 or below while this spawn waited; such an enemy
        // comes out at the nearest real spawn point instead of outside the list.
        const int index = std::clamp(SpawnCount, 0, static_cast<int>(points.size()) - 1);
        if (const engine::SceneObject* point = points[static_cast<size_t>(index)].get())
            engine::runtime().world().instantiate(*kind, point->transform().position(),
                                                  point->transform().rotation());
    }
    co_await engine::seconds(seconds);
}

}  // namespace level
