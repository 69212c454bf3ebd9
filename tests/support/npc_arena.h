#pragma once
// The enemy-AI arena (tests/fixtures/scenes/npc_arena.json) with characters added from the game's
// prefabs, a fresh process-wide state, and the stand-in player driven through input.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "support/test_engine.h"

namespace test {

struct Placement {
    std::string prefab;
    std::string name;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;                                     // degrees; 0 looks along +Z
    nlohmann::json behaviour = nlohmann::json::object();  // EnemyBehaviour overrides
};

class NpcArena : public ::testing::Test {
protected:
    NpcArena();
    // Builds the arena with these characters and extra objects; the player stands at `player`
    // looking along +Z rotated by `playerYaw`.
    void build(const std::vector<Placement>& characters, glm::vec3 player = {-10, 0, 0},
               float playerYaw = 0.0f, const nlohmann::json& extraObjects = nlohmann::json::array(),
               bool playerBlocks = true,
               const nlohmann::json& playerChildren = nlohmann::json::array());
    engine::EnemyBehaviour& npc(const std::string& name);
    engine::SceneObject& pawn() { return t.at("Player"); }
    engine::PlayerHealth& health() { return *pawn().getComponent<engine::PlayerHealth>(); }
    void hold(engine::Key key, bool held) { t->input().setKey(key, held); }
    void fire(bool held) { t->input().setMouseButton(0, held); }
    float distanceToPlayer(const std::string& name);

    TestEngine t;
};

}  // namespace test
