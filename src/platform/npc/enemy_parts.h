#pragma once
// What the parts of EnemyBehaviour share (enemy_behaviour.cpp and the enemy_*.cpp beside it): the
// game clock, distances on the ground plane, the NPC world, and the constants no scene sets.
// Private to src/platform/npc.
#include <glm/glm.hpp>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/npc/npc_world.h"

namespace engine {

constexpr float kThinkInterval = 0.1f;  // senses and decisions, ten times a second
constexpr float kReacquire = 1.0f;      // a target out of sight this long must be reacted to anew
constexpr float kPeekSeconds = 2.5f;    // Cautious: how long it stands and fires before hiding
constexpr float kStagger = 0.25f;       // hit reaction: stands still this long
constexpr float kChestHeight = 1.2f;    // where shots and sight lines aim
constexpr float kTurnRate = 540.0f;     // degrees per second when turning to a target
constexpr float kPi = 3.14159265f;
constexpr float kCrouch = 0.55f;  // height behind cover, as a share of standing
// A ranged attacker that gets no nearer than this in a second, with its target in sight and range,
// is held up by others in its way: it stands and fires for a while rather than push.
constexpr float kHeadway = 0.5f;
constexpr double kHeldUpSeconds = 1.0;
constexpr double kHoldSeconds = 2.0;

inline double now() {
    return runtime().clock().time();
}

inline float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

inline glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

inline NpcWorld* npcs() {
    return runtime().find<NpcWorld>();
}

inline const SceneObject* rootOf(const SceneObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

}  // namespace engine
