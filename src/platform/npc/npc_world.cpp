#include "platform/npc/npc_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

void NpcWorld::add(EnemyBehaviour& npc) {
    if (std::find(members_.begin(), members_.end(), &npc) == members_.end())
        members_.push_back(&npc);
}

void NpcWorld::remove(EnemyBehaviour& npc) {
    // Kept in arrival order: passes over the members must replay the same.
    if (auto it = std::find(members_.begin(), members_.end(), &npc); it != members_.end())
        members_.erase(it);
}

SceneObject* NpcWorld::player() {
    SceneObject* p = player_.get();
    if (p && p->activeInHierarchy() && p->tag() == "Player" && !p->destroyPending()) return p;
    const uint64_t frame = runtime().clock().frameCount();
    if (playerLookedUpFrame_ == frame && !p) return nullptr;
    playerLookedUpFrame_ = frame;
    player_ = world_.findWithTag("Player");
    return player_.get();
}

void NpcWorld::hear(const Noise& noise) {
    ++noises_;
    // Hearing only changes what a character remembers, never who is in the fight, so the list
    // stays as it is while it is walked.
    for (EnemyBehaviour* npc : members_) {
        if (!npc->alive() || &npc->object() == noise.source) continue;
        const float range = noise.radius * npc->hearing;
        const glm::vec3 d = npc->transform().position() - noise.position;
        if (range > 0.0f && glm::dot(d, d) <= range * range) npc->hear(noise);
    }
}

bool NpcWorld::occupied(const SceneObject& who, const glm::vec3& at, float radius) {
    // Other characters, by where they stand now (their bodies may not be in physics yet).
    for (EnemyBehaviour* npc : members_) {
        if (&npc->object() == &who || !npc->alive()) continue;
        const glm::vec3 d = npc->transform().position() - at;
        if (d.x * d.x + d.z * d.z < (2.0f * radius) * (2.0f * radius) && std::abs(d.y) < 2.0f)
            return true;
    }
    if (SceneObject* p = player()) {
        const glm::vec3 d = p->transform().position() - at;
        if (d.x * d.x + d.z * d.z < (2.0f * radius) * (2.0f * radius) && std::abs(d.y) < 2.0f)
            return true;
    }
    // Props and anything else solid, at the height of the capsule's middle.
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    if (!physics) return false;
    for (Collider* c : physics->overlapSphere(at + glm::vec3(0.0f, 1.0f, 0.0f), radius)) {
        SceneObject& o = c->object();
        if (&o != &who && o.root() != &who) return true;
    }
    return false;
}

glm::vec3 NpcWorld::freePlace(const SceneObject& who, const glm::vec3& wanted, float radius) {
    // Scene files refuse negative radii; one set by code must still not make the rings below
    // step by nothing (or backwards) for ever. No character is thinner than 0.1 m.
    radius = std::isfinite(radius) ? std::clamp(radius, 0.1f, 2.0f) : 0.5f;
    const Scene* scene = who.scene();
    NavMesh* mesh = scene ? Navigation::meshOf(*scene) : nullptr;
    if (!mesh) return wanted;
    dtPolyRef ref = 0;
    glm::vec3 base;
    if (!mesh->nearest(wanted, ref, base)) return wanted;
    if (!occupied(who, base, radius)) return base;
    // Rings round the wanted point, nearest first; a candidate must be on the mesh where it is
    // asked for (not snapped from across a wall) and reachable from the wanted point.
    std::vector<glm::vec3> path;
    for (float ring = 2.0f * radius + 0.3f; ring <= 8.0f; ring += radius + 0.3f) {
        const int steps = std::max(
            8, static_cast<int>(std::ceil(2.0f * 3.14159265f * ring / (2.0f * radius + 0.2f))));
        for (int i = 0; i < steps; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(steps);
            const glm::vec3 probe = base + glm::vec3(std::sin(a) * ring, 0.0f, std::cos(a) * ring);
            glm::vec3 on;
            if (!mesh->nearest(probe, ref, on, {0.2f, 2.0f, 0.2f})) continue;
            if (glm::length(glm::vec2(on.x - probe.x, on.z - probe.z)) > 0.1f) continue;
            if (occupied(who, on, radius)) continue;
            if (!mesh->straightPath(base, on, path) || path.size() > 3) continue;
            return on;
        }
    }
    return base;
}

}  // namespace engine
