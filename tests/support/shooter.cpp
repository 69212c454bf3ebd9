/*
 * Assembles scene JSON as plain text from a fixed player, weapon, pool and ground, with the test's
 * own fragments spliced in. Nothing is parsed or checked here, so a malformed fragment shows up
 * only when the scene is built.
 */
#include "support/shooter.h"

namespace fpstest {

// The weapon text lands inside the WeaponBehavior object, right after hitMask, and the objects
// text lands in the top-level list after Ground; that is why both need a leading comma when not
// empty. The mask lists layers 0 and 13, so a target meant to be hit belongs on one of those, not
// on the player's 11 or the ground's 8.
std::string shooterScene(const std::string& weapon, const std::string& objects) {
    return R"({"objects": [
      {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0.9, 0],
       "components": [
         {"type": "CharacterBody", "radius": 0.4, "height": 1.8},
         {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
         {"type": "FPSPlayer", "eye": "Player/Eye", "weaponEffects": "Player"},
         {"type": "WeaponEffects", "pool": "Player/Pool", "hitMarker": "Player/HitMarker"}],
       "children": [
         {"name": "Eye", "position": [0, 0.7, 0], "children": [
           {"name": "Weapons", "components": [
             {"type": "PlayerWeapons", "weapons": ["Player/Eye/Weapons/Gun"], "player": "Player", "drawTime": 0}],
            "children": [
              {"name": "Gun", "components": [{"type": "WeaponBehavior", "damage": 10, "range": 50,
                "spreadMin": 0, "spreadMax": 0, "spreadPerShot": 0, "recoil": 0, "hitMask": [0, 13])" +
           weapon + R"(}]}]}]},
         {"name": "HitMarker", "active": false},
         {"name": "Pool", "components": [{"type": "ObjectPool", "slots": [
             {"prefab": "Player/Pool/Tracer", "count": 4}, {"prefab": "Player/Pool/Impact", "count": 8},
             {"prefab": "Player/Pool/Flash", "count": 2}]}],
          "children": [
            {"name": "Tracer", "active": false, "components": [{"type": "MeshRenderer"}]},
            {"name": "Impact", "active": false, "children": [
              {"name": "Mark", "components": [{"type": "MeshRenderer"}, {"type": "Decal", "parentObject": "Player/Pool/Impact"}]}]},
            {"name": "Flash", "active": false, "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "scale": [100, 1, 100],
       "components": [{"type": "BoxCollider"}]})" +
           objects + "]}";
}

std::string box(const std::string& name, float x, float z, int layer, const std::string& components,
                bool trigger) {
    // The height of 1.6 matches the eye, 0.9 for the player plus 0.7 for the child. The leading
    // comma lets several boxes be joined with +. The name goes in unescaped, so it must not
    // contain quotes or backslashes.
    return R"(, {"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
           R"(, "position": [)" + std::to_string(x) + ", 1.6, " + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider", "isTrigger": )" +
           (trigger ? "true" : "false") + "}" + components + "]}";
}

}  // namespace fpstest
