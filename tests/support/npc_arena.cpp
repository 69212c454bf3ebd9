/*
 * Edits the arena scene as JSON before the engine sees it: the fixture is parsed, its player entry
 * changed, characters and extra objects appended, and the result made live as text. The lookups
 * search the running scene by path, so a test calls build before them.
 */
#include "support/npc_arena.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/log.h"

namespace test {

NpcArena::NpcArena() {
    // Member t is constructed before this body, so the reset comes after the engine is made.
    resetProcessWideState();
    engine::Log::setEcho(false);
}

void NpcArena::build(const std::vector<Placement>& characters, glm::vec3 player, float playerYaw,
                     const nlohmann::json& extraObjects, bool playerBlocks,
                     const nlohmann::json& playerChildren) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/fixtures/scenes/npc_arena.json");
    std::stringstream text;
    text << in.rdbuf();
    // The last argument lets the fixture hold comments; malformed or empty text throws here.
    nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, true, true);
    for (auto& o : scene["objects"])
        if (o["name"] == "Player") {
            o["position"] = {player.x, player.y, player.z};
            o["rotation"] = {0, playerYaw, 0};
            // Erases by position, so the component that blocks must stay first in the fixture's
            // Player.
            if (!playerBlocks) o["components"].erase(o["components"].begin());
            for (const auto& child : playerChildren) o["children"].push_back(child);
        }
    for (const Placement& p : characters) {
        nlohmann::json o = {{"prefab", p.prefab},
                            {"name", p.name},
                            {"position", {p.position.x, p.position.y, p.position.z}},
                            {"rotation", {0, p.yaw, 0}}};
        if (!p.behaviour.empty()) o["overrides"] = {{"", {{"EnemyBehaviour", p.behaviour}}}};
        scene["objects"].push_back(o);
    }
    for (const auto& o : extraObjects) scene["objects"].push_back(o);
    t.live(scene.dump());
}

engine::EnemyBehaviour& NpcArena::npc(const std::string& name) {
    auto* ai = t.at(name).getComponent<engine::EnemyBehaviour>();
    if (!ai) throw std::runtime_error(name + " has no EnemyBehaviour");
    return *ai;
}

float NpcArena::distanceToPlayer(const std::string& name) {
    const glm::vec3 a = t.at(name).transform().position(), b = pawn().transform().position();
    // Height is left out: offsets of 3, 7 and 4 along x, y and z give 5.
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace test
