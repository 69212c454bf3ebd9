#pragma once
// The enemy spawner of a play scene: sets the level's enemy total, then creates enemies in timed
// waves at fixed spawn points: six at the start, then up to four each time the death counter
// reaches a multiple of four (one wave per multiple, however many deaths a frame brings). All
// enemies of a level are of one kind; each next level steps one place down the list of kinds.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace level {

class Level1 : public engine::Component {
    COMPONENT(Level1)
public:
    // 1-based position in `enemies` of the kind this level spawns; outlives the scene.
    static int totalEnimiesLenght;
    // Spawns still to start in this wave; also the spawn point of the next enemy created.
    static int SpawnCount;

    std::vector<engine::ObjectRef> enemies;  // templates of the enemy kinds
    std::vector<engine::ObjectRef> points;   // spawn points
    float runTime = 2.0f;
    float currentRunTime = 0.0f;
    bool isGreeterValue = false;

    // One spawn: the enemy appears `seconds` of game time after the spawn starts.
    engine::Task SpawnEnemies(float seconds);

protected:
    void created() override;
    void started() override;
    void update() override;

private:
    void refillWaves();
    static int waveAt(int deaths);
    const engine::SceneObject* kindToSpawn();

    // The death count this spawner saw last frame, to tell which multiples of four it crossed.
    int lastDeaths_ = 0;
    bool sampled_ = false;
};

}  // namespace level
