#pragma once
// What the parts of PhysicsWorld share (physics_world.cpp and the physics_world_*.cpp beside it):
// an entry per object with a body, the Bullet world and its pair filter, and how an entry's body
// is posed. Private to src/platform/physics.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/exact_contacts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/static_broadphase.h"

namespace engine {

inline bool inMask(LayerMask mask, int layer) {
    return (mask >> layer) & 1u;
}

struct PhysicsWorld::Entry {
    enum class Kind { Static, Dynamic, Kinematic, Character };
    ObjectId object;
    uint64_t serial = 0;
    Kind kind = Kind::Static;
    bool trigger = false;
    int layer = 0;
    ComponentId collider;  // the first collider: what reports and queries name
    ComponentId body;      // the rigid body or character mover
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, the one in use last
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::unique_ptr<btCollisionObject> co;
    // The shape's middle from the object's origin, in the object's own axes: a character's capsule,
    // or the one collider of a body that physics does not move, kept here rather than in a
    // compound shape (the exact casts and box updates know no compounds).
    glm::vec3 offset{0.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool dynamic() const { return kind == Kind::Dynamic; }
};

inline PhysicsWorld::Entry* entryOf(const btCollisionObject* co) {
    return static_cast<PhysicsWorld::Entry*>(co->getUserPointer());
}

// Where the body of an object standing at `p`, turned by `q`, is: a character's capsule stays
// upright whatever the object's turn.
inline btTransform poseOf(const PhysicsWorld::Entry& e, const glm::vec3& p, const glm::quat& q) {
    using bullet_math::bt;
    using Entry = PhysicsWorld::Entry;
    btTransform t;
    t.setIdentity();
    if (e.kind == Entry::Kind::Character) {
        t.setOrigin(bt(p + e.offset));
    } else {
        t.setOrigin(bt(p + q * e.offset));
        t.setRotation(bt(q));
    }
    return t;
}

// Which bodies may touch: layers by the scene's matrix, and only pairs where something moves or
// a trigger watches a mover. Static scenery never pairs with static scenery.
class PairFilter : public btOverlapFilterCallback {
public:
    const PhysicsSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        using Entry = PhysicsWorld::Entry;
        const Entry* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Entry* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!settings->collide(a->layer, b->layer)) return false;
        if (a->trigger && b->trigger) return false;
        if (a->dynamic() || b->dynamic()) return true;
        const bool aMoves = a->kind != Entry::Kind::Static, bMoves = b->kind != Entry::Kind::Static;
        return (a->trigger && bMoves) || (b->trigger && aMoves);
    }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    ExactContacts exactContacts{dispatcher, config};
    StaticBatchBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

}  // namespace engine
