#pragma once
// What the parts of EnemyBehaviour share (enemy_behaviour.cpp and the enemy_*.cpp beside it): the
// game clock, distances on the ground plane and the NPC world. Its tuning is each character's own
// (EnemyBehaviour::tuning, npc_tuning.h). Private to src/platform/npc.
#include <glm/glm.hpp>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/npc/npc_world.h"

namespace engine {

constexpr float kPi = 3.14159265f;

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
