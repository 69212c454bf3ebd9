// EnemyBehaviour's movement: the agent's destination and speed, holding ground in a crowd, points
// on the mesh, cover from a threat, and turning to face.
#include <algorithm>
#include <cmath>

#include "platform/core/tags.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/enemy_parts.h"
#include "platform/physics/physics_world.h"

namespace engine {

void EnemyBehaviour::moveTo(const glm::vec3& point, float speed) {
    NavMeshAgent* a = agent_.get();
    if (!a || !a->isActiveAndEnabled()) return;
    a->speed = speed;
    // A new path only when the goal really moved: replanning every think costs and jitters.
    if (!a->hasDestination() ||
        glm::distance(a->destination(), point) > tuning.movement.replanDistance)
        a->setDestination(point);
}

void EnemyBehaviour::stop() {
    NavMeshAgent* a = agent_.get();
    if (a && a->hasDestination()) a->resetPath();
}

bool EnemyBehaviour::holdsGround(const glm::vec3& at) {
    // A crowd closing in on one player mostly stands in its own way: each steering round the rest
    // costs the most of any character's frame, and gets it nowhere.
    const double t = now();
    if (t < holdUntil_) return true;
    const NavMeshAgent* a = agent_.get();
    if (!a || !a->hasDestination() || headwaySince_ < 0.0 ||
        flatDistance(at, headwayFrom_) >= tuning.aggressive.headway) {
        headwayFrom_ = at;
        headwaySince_ = t;
        return false;
    }
    if (t - headwaySince_ < tuning.aggressive.heldUpSeconds) return false;
    holdUntil_ = t + tuning.aggressive.holdSeconds;
    headwaySince_ = -1.0;
    return true;
}

bool EnemyBehaviour::arrived(float within) const {
    const NavMeshAgent* a = agent_.get();
    if (!a || !a->hasDestination()) return true;
    return flatDistance(transform().position(), a->destination()) <= within;
}

glm::vec3 EnemyBehaviour::pointOnMesh(const glm::vec3& near, bool& ok) const {
    ok = false;
    const Scene* scene = object().scene();
    NavMesh* mesh = scene ? Navigation::meshOf(*scene) : nullptr;
    if (!mesh) return near;
    NavPolyId ref{};
    glm::vec3 on;
    const float reach = tuning.movement.meshSearch;
    if (!mesh->nearest(near, ref, on, {reach, reach, reach})) return near;
    ok = true;
    return on;
}

bool EnemyBehaviour::findCover(const glm::vec3& threat, glm::vec3& out) const {
    // Points round the character from which the threat's eye line is blocked by something that is
    // not a character: the far side of a crate, a wall, a tree. Nearest first.
    PhysicsWorld* physics = runtime().find<PhysicsWorld>();
    if (!physics) return false;
    const glm::vec3 at = transform().position();
    const glm::vec3 threatEye = threat + glm::vec3(0.0f, eyeHeight, 0.0f);
    Random& r = runtime().random();
    const float turn = r.range(0.0f, 2.0f * kPi);
    const CautiousTuning& cover = tuning.cautious;
    for (float ring : cover.coverRings)
        for (int i = 0; i < cover.coverDirections; ++i) {
            const float a = turn + 2.0f * kPi * static_cast<float>(i) /
                                       static_cast<float>(cover.coverDirections);
            bool ok = false;
            const glm::vec3 p =
                pointOnMesh(at + glm::vec3(std::sin(a) * ring, 0.0f, std::cos(a) * ring), ok);
            if (!ok || flatDistance(p, threat) < keepDistance * cover.coverFromThreat) continue;
            const glm::vec3 from = p + glm::vec3(0.0f, eyeHeight * cover.crouchShare, 0.0f);
            RaycastHit hit;
            const glm::vec3 ray = threatEye - from;
            if (!physics->raycast(from, ray, glm::length(ray), hit,
                                  static_cast<LayerMask>(sightMask), false, &object()))
                continue;
            if (!hit.object || hit.object->getComponent<EnemyBehaviour>() ||
                hit.object->tag() == tag::kPlayer)
                continue;
            if (hit.distance > cover.coverReach)
                continue;  // the cover must be close at hand, not far down the line
            out = p;
            return true;
        }
    return false;
}

void EnemyBehaviour::faceTowards(const glm::vec3& point, float dt) {
    const glm::vec3 to = flat(point - transform().position());
    if (glm::dot(to, to) < 1e-4f) return;
    const glm::quat want = lookRotation(to);
    const glm::quat have = transform().rotation();
    const float angle =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(want, have)))));
    const float step = tuning.movement.turnRate * dt;
    transform().setRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
}

}  // namespace engine
