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
    if (std::find(members_.begin(), members_.end(), &npc) == members_.end()) {
        members_.push_back(&npc);
        if (npc.friendly()) friendlies_.push_back(&npc);
        if (npc.hostile()) hostiles_.push_back(&npc);
        grid_.stale = true;
    }
}

void NpcWorld::remove(EnemyBehaviour& npc) {
    // Kept in arrival order: passes over the members must replay the same.
    auto drop = [&](std::vector<EnemyBehaviour*>& list) {
        if (auto it = std::find(list.begin(), list.end(), &npc); it != list.end()) list.erase(it);
    };
    drop(members_);
    drop(friendlies_);
    drop(hostiles_);
    grid_.stale = true;
}

void NpcWorld::regroup() {
    friendlies_.clear();
    hostiles_.clear();
    for (EnemyBehaviour* npc : members_) {
        if (npc->friendly()) friendlies_.push_back(npc);
        if (npc->hostile()) hostiles_.push_back(npc);
    }
}

SceneObject* NpcWorld::player() {
    SceneObject* p = player_.get();
    if (p && p->activeInHierarchy() && p->tag() == tag::kPlayer && !p->destroyPending()) return p;
    const uint64_t frame = runtime().clock().frameCount();
    if (playerLookedUpFrame_ == frame && !p) return nullptr;
    playerLookedUpFrame_ = frame;
    player_ = world_.findWithTag(tag::kPlayer);
    playerHealth_ = player_ ? player_->getComponent<PlayerHealth>() : nullptr;
    return player_.get();
}

PlayerHealth* NpcWorld::playerHealth() {
    SceneObject* p = player();
    if (!p) return nullptr;
    // The same object may have been given a health since it was looked up.
    if (!playerHealth_ || &playerHealth_->object() != p)
        playerHealth_ = p->getComponent<PlayerHealth>();
    return playerHealth_.get();
}

void NpcWorld::sortForHearing() {
    HearingGrid& g = grid_;
    const uint64_t frame = runtime().clock().frameCount();
    if (!g.stale && g.frame == frame) return;
    g.stale = false;
    g.frame = frame;
    g.unsorted.clear();
    g.keenest = 0.0f;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (EnemyBehaviour* npc : members_) {
        if (npc->isDead() || !(npc->hearing > 0.0f)) continue;
        const glm::vec3 p = npc->transform().position();
        const glm::vec2 at(p.x, p.z);
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
        lo = g.unsorted.empty() ? at : glm::min(lo, at);
        hi = g.unsorted.empty() ? at : glm::max(hi, at);
        g.unsorted.push_back({p, npc->hearing, npc, &npc->object()});
        g.keenest = std::max(g.keenest, npc->hearing);
    }
    // Cells of 8 m, fewer and larger where the crowd is spread wide: at most 64 x 64 of them.
    g.cell = std::max(8.0f, std::max(hi.x - lo.x, hi.y - lo.y) / 64.0f);
    g.origin = lo;
    g.columns = static_cast<int>((hi.x - lo.x) / g.cell) + 1;
    g.rows = static_cast<int>((hi.y - lo.y) / g.cell) + 1;
    const size_t cells = static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows);
    g.start.assign(cells + 1, 0);
    g.cellOf.resize(g.unsorted.size());
    for (size_t i = 0; i < g.unsorted.size(); ++i) {
        const glm::vec3& p = g.unsorted[i].at;
        const int cx = std::min(g.columns - 1, static_cast<int>((p.x - lo.x) / g.cell));
        const int cz = std::min(g.rows - 1, static_cast<int>((p.z - lo.y) / g.cell));
        g.cellOf[i] = static_cast<uint32_t>(cz * g.columns + cx);
        ++g.start[g.cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) g.start[c + 1] += g.start[c];
    // A stable counting sort: within a cell they keep their arrival order.
    g.listeners.resize(g.unsorted.size());
    std::vector<uint32_t> next(g.start.begin(), g.start.end() - 1);
    for (size_t i = 0; i < g.unsorted.size(); ++i) g.listeners[next[g.cellOf[i]]++] = g.unsorted[i];
}

void NpcWorld::hear(const Noise& noise) {
    ++noises_;
    if (!(noise.radius > 0.0f)) return;
    if (!std::isfinite(noise.position.x) || !std::isfinite(noise.position.z)) return;
    sortForHearing();
    const HearingGrid& g = grid_;
    if (g.listeners.empty()) return;
    // Members move after the grid is made (the crowd moves them before late update), by less than
    // this in a frame at a run: who stood more than that inside or outside the noise's reach when
    // the grid was made is inside or outside it now, and only those near its edge are measured
    // where they stand now. The answer is the one a walk over every member would give, unless code
    // carried one further than that within the frame (it is heard where it stood).
    constexpr float kMoved = 2.0f;
    const float reach = noise.radius * g.keenest + kMoved;
    if (noise.position.x + reach < g.origin.x || noise.position.z + reach < g.origin.y ||
        noise.position.x - reach > g.origin.x + g.cell * static_cast<float>(g.columns) ||
        noise.position.z - reach > g.origin.y + g.cell * static_cast<float>(g.rows))
        return;
    // Clamped before it becomes an int: a noise heard across the world reaches every cell.
    const auto cellAt = [&](float at, float origin, int cells) {
        return static_cast<int>(
            std::clamp(std::floor((at - origin) / g.cell), 0.0f, static_cast<float>(cells - 1)));
    };
    const int x0 = cellAt(noise.position.x - reach, g.origin.x, g.columns);
    const int x1 = cellAt(noise.position.x + reach, g.origin.x, g.columns);
    const int z0 = cellAt(noise.position.z - reach, g.origin.y, g.rows);
    const int z1 = cellAt(noise.position.z + reach, g.origin.y, g.rows);
    // Hearing only changes what a character remembers, never who is in the fight, and nothing a
    // character does on hearing depends on another having heard first, so the order of cells is
    // free.
    for (int z = z0; z <= z1; ++z)
        for (uint32_t i = g.start[static_cast<size_t>(z * g.columns + x0)],
                      end = g.start[static_cast<size_t>(z * g.columns + x1) + 1];
             i < end; ++i) {
            const Listener& l = g.listeners[i];
            const float range = noise.radius * l.hearing;
            const glm::vec3 was = l.at - noise.position;
            const float d2 = glm::dot(was, was), outer = range + kMoved, inner = range - kMoved;
            if (d2 > outer * outer || l.object == noise.source || l.npc->isDead()) continue;
            if (inner <= 0.0f || d2 >= inner * inner) {
                const glm::vec3 d = l.npc->transform().position() - noise.position;
                if (glm::dot(d, d) > range * range) continue;
            }
            l.npc->hear(noise);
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
    NavPolyId ref{};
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
