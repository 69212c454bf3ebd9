#pragma once
// Prefabs: an object tree kept in a file of its own (assets/prefabs/NAME.json) that scenes place
// as often as they like, so the player, the HUD or an enemy is written once:
//
//   {"prefab": "player", "name": "Player", "position": [0, 0, 2],
//    "overrides": {"Camera/Gun": {"Weapon": {"damage": 40}}},
//    "children": [...], "components": [...]}
//
// The instance's own name, tag, layer, active flag and placement replace the prefab root's; its
// components and children are added to the root's; "overrides" merges fields into the first
// component of a type at a path inside the prefab ("" for the root). Inside a prefab file a
// reference that starts with "./" is a path from the prefab's root, wherever the prefab is placed
// ("./Canvas/Coins"); other paths are paths of the scene as usual. Prefabs may place prefabs.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The most objects a scene may have, prefab placements counted with all they place (a million
// take about a gigabyte while the scene is built).
inline constexpr size_t kMaxSceneObjects = 1'000'000;

// The key the expansion leaves on a prefab's root so the builder knows where "./" paths start.
inline constexpr const char* kPrefabRootKey = "__prefab";

// Replaces every prefab instance in the scene document (objects and templates) by the prefab's
// tree with the instance's changes applied. Throws SceneFileError naming the scene file, the
// instance's path and what is wrong (an unknown prefab, a cycle, an override that finds nothing,
// more than kMaxSceneObjects objects, naming the prefabs they come through).
void expandPrefabs(nlohmann::json& doc, const std::string& prefabsDir, const std::string& file,
                   size_t maxObjects = kMaxSceneObjects);

}  // namespace engine
