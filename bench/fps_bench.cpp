// A play frame of "Dry" with the player firing an automatic weapon among 20 enemies: the real
// scene (level controller, spawner, HUD, the player prefab), headless, and the heap allocations a
// steady-state frame makes (operator new is counted for the whole program).
//
//   fps_bench [--frames N]     prints one RESULT line
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/make_engine.h"
#include "level/Level1.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/fps/object_pool.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"

// Counts every heap allocation of the program (alloc_counter.cpp replaces operator new).
long long allocationCount();

int main(int argc, char** argv) {
    int frames = 6000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));

    engine::Log::setEcho(false);
    engine::EngineOptions options;
    options.scenesDir = std::string(GAME_SOURCE_DIR) + "/assets/scenes";
    auto made = game::makeEngine(options);
    engine::Engine& e = *made;
    e.scenes().readBuildList();
    e.prefs().setString("IsMp5", "true");  // bought in the carousel: in hand in the level
    e.scenes().loadNow("Dry");
    e.step(1.0 / 60.0);
    level::Level1::SpawnCount = 0;  // the bench places its own enemies

    // Twenty soldiers in an arc 12 to 20 m ahead, too tough to die.
    engine::World& world = e.world();
    engine::SceneObject* soldier = world.findPath("template:Soldier");
    std::vector<engine::EnemyBehaviour*> enemies;
    for (int i = 0; i < 20; ++i) {
        const float a = glm::radians(-50.0f + 100.0f * float(i) / 19.0f);
        const float r = 12.0f + 8.0f * float(i % 3) / 2.0f;
        engine::SceneObject& s =
            world.instantiate(*soldier, glm::vec3(std::sin(a) * r, 0.0f, std::cos(a) * r));
        enemies.push_back(s.getComponent<engine::EnemyBehaviour>());
        enemies.back()->health = 1 << 30;
    }
    // The player outlasts the soldiers' fire for the whole run.
    world.findPath("Player")->getComponent<engine::PlayerHealth>()->currentHealth = 1 << 30;
    // The MP5 in hand with ammunition for the whole run, the trigger held, the view sweeping the
    // arc.
    auto& weapons =
        *world.findPath("Player/Main Camera/Weapons")->getComponent<engine::PlayerWeapons>();
    weapons.trySelect(1);
    engine::WeaponBehavior& mp5 = *weapons.current();
    mp5.ammo = 1 << 30;
    engine::Input& input = e.input();
    input.setButton("Fire1", true);
    const double dt = 1.0 / 60.0;
    auto sweep = [&](int frame) { input.setAxis("Mouse X", 0.4f * std::sin(frame * 0.01f)); };

    // Warm-up: every pooled object has been out, every list has grown to what it needs.
    for (int f = 0; f < 1200; ++f) {
        sweep(f);
        e.step(dt);
    }
    const auto& pool = *world.findPath("Player/Pool")->getComponent<engine::ObjectPool>();
    const int pooledBefore = pool.objectsMade();
    const int shotsBefore = mp5.shotsFired();
    std::vector<double> ms(static_cast<size_t>(frames));
    const long long allocBefore = allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        sweep(1200 + f);
        const auto t0 = std::chrono::steady_clock::now();
        e.step(dt);
        ms[static_cast<size_t>(f)] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
    const double total =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long long allocations = allocationCount() - allocBefore;
    std::sort(ms.begin(), ms.end());
    long long damage = 0;
    for (const engine::EnemyBehaviour* b : enemies) damage += (1 << 30) - b->health;
    std::printf(
        "RESULT scene=Dry enemies=20 frames=%d shots=%d kills=%d ms_per_frame=%.4f median_ms=%.4f "
        "p99_ms=%.4f allocations=%lld allocations_per_frame=%.3f pooled_objects_made=%d "
        "damage_dealt=%lld\n",
        frames, mp5.shotsFired() - shotsBefore, engine::EnemyBehaviour::death_counter,
        total / frames, ms[ms.size() / 2], ms[ms.size() * 99 / 100], allocations,
        double(allocations) / frames, pool.objectsMade() - pooledBefore, damage);
    return 0;
}
