// PhysicsWorld's bodies: an entry's body made from its object's colliders, rigid body or character
// mover, rebuilt when they change, and taken out when they go.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_parts.h"
#include "platform/physics/rigid_body.h"

namespace engine {

using bullet_math::bt;

void PhysicsWorld::takeOut(Entry& e) {
    if (auto* rb = dynamic_cast<RigidBody*>(world_.component(e.body))) rb->body_ = nullptr;
    if (!e.co) return;
    if (auto* body = btRigidBody::upcast(e.co.get()))
        bullet_->world.removeRigidBody(body);
    else
        bullet_->world.removeCollisionObject(e.co.get());
    e.co.reset();
}

void PhysicsWorld::remove(size_t index) {
    Entry& e = *entries_[index];
    takeOut(e);
    byObject_.erase(e.object);
    // Keep the order of the rest: it is the order Bullet sees, and replays must match.
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(index));
    for (size_t i = index; i < entries_.size(); ++i) byObject_[entries_[i]->object] = i;
}

void PhysicsWorld::removeMany(std::vector<size_t>& indices) {
    if (indices.empty()) return;
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (size_t i : indices) {
        takeOut(*entries_[i]);
        byObject_.erase(entries_[i]->object);
        entries_[i].reset();
    }
    // Keep the order of the rest: it is the order Bullet sees, and replays must match.
    size_t kept = indices.front();
    for (size_t i = indices.front(); i < entries_.size(); ++i)
        if (entries_[i]) {
            entries_[kept] = std::move(entries_[i]);
            byObject_[entries_[kept]->object] = kept;
            ++kept;
        }
    entries_.resize(kept);
}

namespace {

using Entry = PhysicsWorld::Entry;

// The entry as it stands before a body is made: no shapes, no parts, the object's pose.
void resetEntry(Entry& e, const SceneObject& object) {
    e.shapes.clear();
    e.meshes.clear();
    e.collider = {};
    e.body = {};
    e.offset = glm::vec3(0.0f);
    e.layer = object.layer();
    e.position = object.transform().position();
    e.rotation = object.transform().rotation();
    e.scale = object.transform().lossyScale();
}

// The object's physics components that are switched on.
struct BodyParts {
    CharacterBody* character = nullptr;
    RigidBody* rb = nullptr;
    std::vector<Collider*> colliders;
};

BodyParts bodyPartsOf(const SceneObject& object) {
    BodyParts parts;
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            parts.colliders.push_back(col);
        else if (auto* r = dynamic_cast<RigidBody*>(c.get()))
            parts.rb = r;
        else if (auto* ch = dynamic_cast<CharacterBody*>(c.get()))
            parts.character = ch;
    }
    return parts;
}

// A character mover's upright capsule.
btCollisionShape* characterShape(Entry& e, const BodyParts& parts) {
    CharacterBody* character = parts.character;
    const glm::vec3 s = glm::abs(e.scale);
    e.kind = Entry::Kind::Character;
    e.trigger = false;
    e.body = character->id();
    const float r = character->radius() * std::max(s.x, s.z);
    const float cylinder = std::max(0.0f, character->height() * s.y - 2.0f * r);
    e.shapes.push_back(std::make_unique<btCapsuleShape>(r, cylinder));
    e.offset = character->center() * e.scale;
    // A collider beside the mover is what queries report for it (a blast looks for colliders).
    if (!parts.colliders.empty()) e.collider = parts.colliders.front()->id();
    return e.shapes.back().get();
}

// The colliders' shapes as one: a single one as it is (or with its offset kept in the entry),
// several in a compound. Null when none is left to collide with.
btCollisionShape* colliderShape(Entry& e, const SceneObject& object, const BodyParts& parts) {
    if (parts.colliders.empty()) return nullptr;
    RigidBody* rb = parts.rb;
    const glm::vec3 s = glm::abs(e.scale);
    e.collider = parts.colliders.front()->id();
    e.trigger = parts.colliders.front()->isTrigger();
    e.kind = rb ? (rb->isKinematic() ? Entry::Kind::Kinematic : Entry::Kind::Dynamic)
                : Entry::Kind::Static;
    if (rb) e.body = rb->id();
    std::vector<std::pair<btCollisionShape*, glm::vec3>> shapes;
    for (Collider* c : parts.colliders) {
        if (e.kind == Entry::Kind::Dynamic && dynamic_cast<MeshCollider*>(c)) {
            Log::warning("the mesh collider on '" + object.path() +
                         "' is for static scenery; a moving body leaves it out");
            continue;
        }
        e.shapes.push_back(c->makeShape(s));
        shapes.emplace_back(e.shapes.back().get(), c->center() * e.scale);
    }
    if (shapes.empty()) {
        e.kind = Entry::Kind::Static;
        return nullptr;
    }
    if (shapes.size() == 1 && shapes.front().second == glm::vec3(0.0f)) return shapes.front().first;
    if (shapes.size() == 1 && e.kind != Entry::Kind::Dynamic) {
        // A moving body keeps its compound: its mass sits at the object's origin.
        e.offset = shapes.front().second;
        return shapes.front().first;
    }
    auto compound = std::make_unique<btCompoundShape>();
    for (auto& [part, at] : shapes) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(at));
        compound->addChildShape(t, part);
    }
    e.shapes.push_back(std::move(compound));
    return e.shapes.back().get();
}

// Bullet's object for the entry, posed where the object stands: a rigid body for what physics or
// code moves, a plain collision object for scenery and character movers.
void makeCollisionObject(Entry& e, btCollisionShape* shape, const RigidBody* rb) {
    const btTransform t = poseOf(e, e.position, e.rotation);
    if (e.kind == Entry::Kind::Dynamic || e.kind == Entry::Kind::Kinematic) {
        const float mass = e.kind == Entry::Kind::Dynamic ? std::max(rb->mass(), 1e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (e.kind == Entry::Kind::Dynamic && !rb->freezeRotation())
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = t;
        info.m_linearDamping = std::clamp(rb->drag(), 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb->angularDrag(), 0.0f, 1.0f);
        info.m_friction = std::max(0.0f, rb->friction());
        auto body = std::make_unique<btRigidBody>(info);
        if (e.kind == Entry::Kind::Kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            if (rb->freezeRotation()) {
                body->setAngularFactor(0.0f);
                // It never turns, so it has no gyroscopic effect to work out.
                body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            }
            if (!rb->useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            if (!rb->canSleep()) body->setActivationState(DISABLE_DEACTIVATION);
        }
        e.co = std::move(body);
    } else {
        e.co = std::make_unique<btCollisionObject>();
        e.co->setCollisionShape(shape);
        e.co->setWorldTransform(t);
        if (e.kind == Entry::Kind::Character) {
            e.co->setCollisionFlags(e.co->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            e.co->setActivationState(DISABLE_DEACTIVATION);
        }
    }
    if (e.trigger) {
        e.co->setCollisionFlags(e.co->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.co->setActivationState(DISABLE_DEACTIVATION);
    }
    e.co->setUserPointer(&e);
    e.co->setUserIndex(e.layer);
}

}  // namespace

void PhysicsWorld::rebuild(Entry& e, SceneObject& object) {
    takeOut(e);
    resetEntry(e, object);
    const BodyParts parts = bodyPartsOf(object);
    btCollisionShape* shape =
        parts.character ? characterShape(e, parts) : colliderShape(e, object, parts);
    if (!shape) return;  // nothing left to collide with: the caller drops the entry
    makeCollisionObject(e, shape, parts.rb);
    addToBullet(e, parts.rb);
}

void PhysicsWorld::addToBullet(Entry& e, RigidBody* rb) {
    if (auto* body = btRigidBody::upcast(e.co.get())) {
        bullet_->world.addRigidBody(body);
        if (e.kind == Entry::Kind::Dynamic) {
            if (!rb->useGravity()) body->setGravity(btVector3(0, 0, 0));
            rb->body_ = body;
            body->setLinearVelocity(bt(rb->pendingVelocity_));
            if (rb->pendingForce_ != glm::vec3(0.0f))
                body->applyCentralForce(bt(rb->pendingForce_));
            rb->pendingVelocity_ = glm::vec3(0.0f);
            rb->pendingForce_ = glm::vec3(0.0f);
        }
    } else {
        bullet_->broadphase.nextIsStatic = e.kind == Entry::Kind::Static;
        bullet_->world.addCollisionObject(e.co.get());
        bullet_->broadphase.nextIsStatic = false;
    }
}

void PhysicsWorld::sync() {
    // Bodies whose object is gone.
    for (size_t i = entries_.size(); i-- > 0;)
        if (!world_.object(entries_[i]->object)) remove(i);
    flushDirty();
}

void PhysicsWorld::flushDirty() {
    // Changed physics parts, in the order they changed. A destroyed object switched its physics
    // components off first, so it is here too.
    std::vector<ObjectId> dirty;
    dirty.swap(dirty_);
    dirtySet_.clear();
    if (dirty.empty()) return;
    // Static bodies made here join the broadphase together, in one build of its tree; bodies that
    // go leave together, in one pass over the list.
    bullet_->broadphase.beginStatic();
    std::vector<size_t> gone;
    for (ObjectId id : dirty) {
        SceneObject* object = world_.object(id);
        if (!object) {
            if (auto it = byObject_.find(id); it != byObject_.end()) gone.push_back(it->second);
            continue;
        }
        Entry* e = entryFor(*object);
        if (!e) {
            entries_.push_back(std::make_unique<Entry>());
            e = entries_.back().get();
            e->object = id;
            e->serial = nextSerial_++;
            byObject_[id] = entries_.size() - 1;
        }
        rebuild(*e, *object);
        if (!e->co) gone.push_back(byObject_[id]);
    }
    bullet_->broadphase.endStatic();
    removeMany(gone);
}

}  // namespace engine
