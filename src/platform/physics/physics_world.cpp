// PhysicsWorld, one part per file:
//   physics_world.cpp          the world itself: the Bullet world's set-up, look-ups of entries
//   physics_world_build.cpp    bodies made, rebuilt and removed as objects change
//   physics_world_step.cpp     the fixed step: settings, moved objects, Bullet's step or the
//                              trigger pass without it, written back, and the events it reports
//   physics_world_queries.cpp  ray casts, sphere overlaps and the character mover
//   physics_settings.cpp       a scene's physics settings and the collision matrix
//   physics_world_parts.h      what the parts share
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/physics_world_parts.h"

namespace engine {

using bullet_math::bt;

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bullet_(std::make_unique<Bullet>()) {
    bullet_->filter.settings = &settings_;
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Pairs are found once per step, in the broadphase's own pass, rather than after every move of
    // every body: character movers move many times between steps and pair with nothing.
    bullet_->broadphase.m_deferedcollide = true;
    // The solver stops once its impulses settle to a thousandth of a newton-second, as resting
    // and slow contacts do within a few of its ten sweeps.
    bullet_->world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
    bullet_->world.setGravity(bt(settings_.gravity));
}

// Entries are taken out one by one while the Bullet world still stands, which also clears the
// rigid bodies' pointers. Starting from the end leaves no indexes to rewrite.
PhysicsWorld::~PhysicsWorld() {
    while (!entries_.empty()) remove(entries_.size() - 1);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return bullet_->world;
}

void PhysicsWorld::markDirty(const SceneObject& object) {
    // A scene of N colliders marks N objects: a search of the list for each was N x N.
    if (dirtySet_.insert(object.id()).second) dirty_.push_back(object.id());
}

PhysicsWorld::Entry* PhysicsWorld::entryFor(const SceneObject& object) {
    auto it = byObject_.find(object.id());
    return it == byObject_.end() ? nullptr : entries_[it->second].get();
}

PhysicsWorld::Entry* PhysicsWorld::entryForSerial(uint64_t serial) const {
    // Entries stay in the order they were made, so their serials are sorted.
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), serial,
                         [](const std::unique_ptr<Entry>& e, uint64_t s) { return e->serial < s; });
    return it != entries_.end() && (*it)->serial == serial ? it->get() : nullptr;
}

}  // namespace engine
