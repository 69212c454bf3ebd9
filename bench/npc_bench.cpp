// A play frame of a fight: N riflemen of the game's soldier prefab close in on a player circling in
// an arena with cover, see it (cone and line-of-sight rays), re-plan on the navigation mesh, move
// as a crowd, shoot (ray casts, hit chance, damage through the player-damage route), turn their
// health bars to the camera, and the level controller updates its texts: everything a frame of
// play does with N enemies, headless. Run it pinned to one core:
//
//   taskset -c 1 ./build/release/bench/npc_bench
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "game/make_engine.h"
#include "level/InGamelevleGreen.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/npc_world.h"
#include "platform/npc/player_health.h"
#include "platform/scene/scene_builder.h"

namespace {

// The arena of the fight benchmark: a 100 x 100 floor, twelve 5 x 3 x 5 cover blocks on a grid of
// 5 m cells, enemies on rings from 46 m inwards, 1.2 m apart.
std::string arena(int n) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"name", "Floor"},
                       {"position", {0, -0.5, 0}},
                       {"scale", {100, 1, 100}},
                       {"components", {{{"type", "BoxCollider"}}}}});
    const int blocks[12][2] = {{5, 5}, {5, 14},  {14, 5}, {14, 14}, {9, 3}, {10, 16},
                               {3, 9}, {16, 10}, {7, 10}, {12, 9},  {9, 7}, {10, 12}};
    for (int b = 0; b < 12; ++b)
        objects.push_back(
            {{"name", "Block" + std::to_string(b)},
             {"position", {-50 + 5 * blocks[b][0] + 2.5, 1.5, -50 + 5 * blocks[b][1] + 2.5}},
             {"scale", {5, 3, 5}},
             {"components", {{{"type", "BoxCollider"}}}}});
    objects.push_back(
        {{"name", "Player"},
         {"tag", "Player"},
         {"layer", 11},
         {"position", {6, 0, 0}},
         {"components",
          {{{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
           {{"type", "RigidBody"}, {"isKinematic", true}},
           {{"type", "PlayerHealth"}, {"currentHealth", 1000000000}}}},
         {"children",
          {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 1.6, 0}}}}}});
    objects.push_back(
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Coins"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
           {{"name", "Level"},
            {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}});
    objects.push_back({{"name", "LevelController"},
                       {"components",
                        {{{"type", "InGamelevleGreen"},
                          {"coinz", "Canvas/Coins"},
                          {"Level_no", "Canvas/Level"}}}}});
    int placed = 0;
    for (int ring = 0; placed < n; ++ring) {
        const double r = 46.0 - 1.5 * ring;
        const int capacity = static_cast<int>(std::floor(2.0 * M_PI * r / 1.2));
        for (int s = 0; s < capacity && placed < n; ++s, ++placed) {
            const double a = 2.0 * M_PI * s / capacity;
            objects.push_back({{"prefab", "soldier"},
                               {"name", "Soldier" + std::to_string(placed)},
                               {"position", {r * std::cos(a), 0, r * std::sin(a)}},
                               {"rotation", {0, 270.0 - a * 180.0 / M_PI, 0}}});
        }
    }
    return json{{"settings",
                 {{"navigation", {{"cellSize", 0.25}, {"agentRadius", 0.4}, {"maxAgents", 1024}}}}},
                {"objects", objects}}
        .dump();
}

void BM_FightFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineOptions options;
    options.scenesDir = std::string(GAME_SOURCE_DIR) + "/assets/scenes";
    auto made = game::makeEngine(options);
    engine::Engine& e = *made;
    const int n = static_cast<int>(state.range(0));
    engine::SceneBuilder builder(e.world(), "fight.json", "fight", -1, arena(n));
    builder.prefabsDir = std::string(GAME_SOURCE_DIR) + "/assets/prefabs";
    builder.buildAll();
    e.world().makeLive(builder.takeScene());
    engine::SceneObject* player = e.world().find("Player");
    double t = 0.0;
    auto frame = [&] {
        t += 1.0 / 60.0;
        // The player circles at 6 m from the middle, as in the peer's fight.
        player->transform().setPosition({6.0 * std::cos(0.5 * t), 0.0, 6.0 * std::sin(0.5 * t)});
        e.step(1.0 / 60.0);
    };
    frame();
    // No spawner sets a total here; without one the controller would clear the level at once.
    level::InGamelevleGreen::totalEnemies = 1 << 30;
    for (int i = 0; i < 600; ++i) frame();  // ten seconds: the crowd has closed in and fights
    auto shots = [&] {
        long total = 0;
        for (engine::EnemyBehaviour* ai : e.npcs().members()) total += ai->shotsFired();
        return total;
    };
    const long before = shots();
    const int healthBefore = player->getComponent<engine::PlayerHealth>()->currentHealth;
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["shots_per_frame"] = double(shots() - before) / double(frames);
    state.counters["hits_per_frame"] =
        double(healthBefore - player->getComponent<engine::PlayerHealth>()->currentHealth) / 4.0 /
        double(frames);
    double mean = 0.0;
    for (engine::EnemyBehaviour* ai : e.npcs().members()) {
        const glm::vec3 d = ai->transform().position() - player->transform().position();
        mean += std::sqrt(d.x * d.x + d.z * d.z);
    }
    state.counters["mean_dist_m"] = mean / std::max<size_t>(1, e.npcs().members().size());
}
BENCHMARK(BM_FightFrame)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
