#include "level/Level1.h"

#include <algorithm>

#include "level/InGamelevleGreen.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/saturate.h"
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

int Level1::waveAt(int deaths) {
    // Never negative: deaths past the total (enemies left over from the previous level) arm a
    // wave of none.
    const int left = engine::saturatingSub(InGamelevleGreen::totalEnemies, deaths);
    return std::max(0, left < 5 ? left : 4);
}

void Level1::refillWaves() {
    const int deaths = engine::EnemyBehaviour::death_counter;
    // A wave for every multiple of four the count reached since the last frame, however many
    // deaths one frame brought: a grenade that kills four from a multiple of four, or five across
    // two multiples, still brings the enemies a sampled count would have seen arrive one by one.
    // The first wave of a frame sets the count of spawns to come; any further one adds its own.
    int waves = 0;
    if (sampled_ && deaths > lastDeaths_) {
        const auto fours = [](int n) { return n >= 0 ? n / 4 : (n - 3) / 4; };  // floor(n / 4)
        for (int m = fours(lastDeaths_) + 1; m <= fours(deaths); ++m) {
            const int wave = waveAt(m * 4);
            SpawnCount = waves++ == 0 ? wave : engine::saturatingAdd(SpawnCount, wave);
            if (wave == 0) break;  // the waves only shrink from here: the rest add nothing
        }
    } else if (deaths % 4 == 0 && isGreeterValue) {
        // The count came back to a multiple of four without rising to it (the level controller
        // reset it after leaving one): the wave it arms then.
        SpawnCount = waveAt(deaths);
    }
    isGreeterValue = deaths % 4 != 0;
    lastDeaths_ = deaths;
    sampled_ = true;
}

void Level1::update() {
    refillWaves();
    if (SpawnCount >= 1) {
        currentRunTime += runtime().clock().deltaTime();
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
            runtime().world().instantiate(*kind, point->transform().position(),
                                          point->transform().rotation());
    }
    co_await engine::seconds(seconds);
}

}  // namespace level
