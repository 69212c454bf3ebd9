#include "platform/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/exact_casts.h"
#include "platform/physics/exact_contacts.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/static_broadphase.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_builder.h"

namespace engine {

using bullet_math::bt;
using bullet_math::gl;

namespace {

bool inMask(LayerMask mask, int layer) {
    return (mask >> layer) & 1u;
}

}  // namespace

void PhysicsSettings::setCollision(int a, int b, bool collide) {
    const uint32_t ba = 1u << a, bb = 1u << b;
    collides[a] = collide ? collides[a] | bb : collides[a] & ~bb;
    collides[b] = collide ? collides[b] | ba : collides[b] & ~ba;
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

namespace {

using Entry = PhysicsWorld::Entry;

Entry* entryOf(const btCollisionObject* co) {
    return static_cast<Entry*>(co->getUserPointer());
}

// Where the body of an object standing at `p`, turned by `q`, is: a character's capsule stays
// upright whatever the object's turn.
btTransform poseOf(const Entry& e, const glm::vec3& p, const glm::quat& q) {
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

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    ExactContacts exactContacts{dispatcher, config};
    StaticBatchBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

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

void PhysicsWorld::rebuild(Entry& e, SceneObject& object) {
    takeOut(e);
    e.shapes.clear();
    e.meshes.clear();
    e.collider = {};
    e.body = {};
    e.offset = glm::vec3(0.0f);
    e.layer = object.layer();
    e.position = object.transform().position();
    e.rotation = object.transform().rotation();
    e.scale = object.transform().lossyScale();

    CharacterBody* character = nullptr;
    RigidBody* rb = nullptr;
    std::vector<Collider*> colliders;
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            colliders.push_back(col);
        else if (auto* r = dynamic_cast<RigidBody*>(c.get()))
            rb = r;
        else if (auto* ch = dynamic_cast<CharacterBody*>(c.get()))
            character = ch;
    }
    const glm::vec3 s = glm::abs(e.scale);
    btCollisionShape* shape = nullptr;
    if (character) {
        e.kind = Entry::Kind::Character;
        e.trigger = false;
        e.body = character->id();
        const float r = character->radius() * std::max(s.x, s.z);
        const float cylinder = std::max(0.0f, character->height() * s.y - 2.0f * r);
        e.shapes.push_back(std::make_unique<btCapsuleShape>(r, cylinder));
        e.offset = character->center() * e.scale;
        shape = e.shapes.back().get();
        // A collider beside the mover is what queries report for it (a blast looks for colliders).
        if (!colliders.empty()) e.collider = colliders.front()->id();
    } else if (!colliders.empty()) {
        e.collider = colliders.front()->id();
        e.trigger = colliders.front()->isTrigger();
        e.kind = rb ? (rb->isKinematic() ? Entry::Kind::Kinematic : Entry::Kind::Dynamic)
                    : Entry::Kind::Static;
        if (rb) e.body = rb->id();
        std::vector<std::pair<btCollisionShape*, glm::vec3>> parts;
        for (Collider* c : colliders) {
            if (e.kind == Entry::Kind::Dynamic && dynamic_cast<MeshCollider*>(c)) {
                Log::warning("the mesh collider on '" + object.path() +
                             "' is for static scenery; a moving body leaves it out");
                continue;
            }
            e.shapes.push_back(c->makeShape(s));
            parts.emplace_back(e.shapes.back().get(), c->center() * e.scale);
        }
        if (parts.empty()) {
            e.kind = Entry::Kind::Static;
            return;
        }
        if (parts.size() == 1 && parts.front().second == glm::vec3(0.0f)) {
            shape = parts.front().first;
        } else if (parts.size() == 1 && e.kind != Entry::Kind::Dynamic) {
            // A moving body keeps its compound: its mass sits at the object's origin.
            shape = parts.front().first;
            e.offset = parts.front().second;
        } else {
            auto compound = std::make_unique<btCompoundShape>();
            for (auto& [part, at] : parts) {
                btTransform t;
                t.setIdentity();
                t.setOrigin(bt(at));
                compound->addChildShape(t, part);
            }
            e.shapes.push_back(std::move(compound));
            shape = e.shapes.back().get();
        }
    } else {
        return;  // nothing left to collide with: the caller drops the entry
    }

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

void PhysicsWorld::step(float dt, const Scene* scene) {
    const auto began = std::chrono::steady_clock::now();
    struct Timed {
        std::chrono::steady_clock::time_point began;
        double& total;
        ~Timed() {
            total +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                    .count();
        }
    } timed{began, steppingMs_};
    static const PhysicsSettings kDefaults;
    const PhysicsSettings* wanted = scene ? scene->attachment<PhysicsSettings>() : nullptr;
    if (!wanted) wanted = &kDefaults;
    if (wanted->gravity != settings_.gravity || wanted->collides != settings_.collides) {
        const bool matrixChanged = wanted->collides != settings_.collides;
        settings_ = *wanted;
        bullet_->world.setGravity(bt(settings_.gravity));
        for (auto& e : entries_)
            if (auto* body = btRigidBody::upcast(e->co.get());
                body && (body->getFlags() & BT_DISABLE_WORLD_GRAVITY))
                body->setGravity(btVector3(0, 0, 0));
        // Pairs made under the old matrix go; the broadphase makes the allowed ones again.
        if (matrixChanged)
            for (auto& e : entries_) markDirty(*world_.object(e->object));
    }
    sync();

    // Objects moved by code since the last step take their bodies along.
    for (auto& ep : entries_) {
        Entry& e = *ep;
        SceneObject* object = world_.object(e.object);
        const Transform& tr = object->transform();
        const glm::vec3 p = tr.position();
        const glm::quat q = tr.rotation();
        if (p == e.position && q == e.rotation) continue;
        if (tr.lossyScale() != e.scale) {
            rebuild(e, *object);
            continue;
        }
        e.position = p;
        e.rotation = q;
        const btTransform t = poseOf(e, p, q);
        e.co->setWorldTransform(t);
        if (auto* body = btRigidBody::upcast(e.co.get())) {
            body->setInterpolationWorldTransform(t);
            body->activate(true);
        }
        bullet_->world.updateSingleAabb(e.co.get());
    }

    // With nothing that physics moves awake, a step has no work but what trigger volumes see:
    // character movers and kinematic bodies are already where they belong, a sleeping body stays
    // asleep unless a mover reaches it, and its resting contacts are not looked at again by Bullet
    // either. Bullet's step would pair every mover with every other in its broadphase to find
    // that out (a crowd of 500 kinematic soldiers beside four sleeping barrels cost a tenth of a
    // frame); each trigger asks for what overlaps it instead.
    const bool step = std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->dynamic() && (e->co->isActive() || moverReaches(*e));
    });
    std::vector<std::pair<const Entry*, const Entry*>> touching;
    if (step)
        bullet_->world.stepSimulation(dt, 0, dt);
    else
        triggerTouches(touching);

    for (auto& ep : entries_) {
        Entry& e = *ep;
        if (e.kind != Entry::Kind::Dynamic) continue;
        const btTransform& t = e.co->getWorldTransform();
        SceneObject* object = world_.object(e.object);
        e.position = gl(t.getOrigin());
        e.rotation = glm::normalize(gl(t.getRotation()));
        object->transform().setPosition(e.position);
        object->transform().setRotation(e.rotation);
        // Written back through the hierarchy, the transform may round differently; compare against
        // it.
        e.position = object->transform().position();
        e.rotation = object->transform().rotation();
    }
    dispatchEvents(step ? nullptr : &touching);
}

namespace {

// What overlaps a trigger's box in the broadphase.
class InBox : public btBroadphaseAabbCallback {
public:
    explicit InBox(std::vector<const btCollisionObject*>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& out_;
};

// Whether two bodies interpenetrate, as a trigger pair's manifold tells it after Bullet's step: a
// contact point below zero distance.
class Touches : public btCollisionWorld::ContactResultCallback {
public:
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < 0.0f) touching = true;
        return 0.0f;
    }
    bool touching = false;
};

}  // namespace

bool PhysicsWorld::moverReaches(const Entry& sleeper) {
    const btBroadphaseProxy* proxy = sleeper.co->getBroadphaseHandle();
    if (!proxy) return false;
    std::vector<const btCollisionObject*> near;
    InBox inBox(near);
    bullet_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, inBox);
    return std::any_of(near.begin(), near.end(), [&](const btCollisionObject* co) {
        const Entry* o = entryOf(co);
        return o && o != &sleeper && !o->trigger && o->kind != Entry::Kind::Static &&
               settings_.collide(sleeper.layer, o->layer);
    });
}

void PhysicsWorld::triggerTouches(std::vector<std::pair<const Entry*, const Entry*>>& out) {
    std::vector<const btCollisionObject*> near;
    for (const auto& ep : entries_) {
        const Entry& t = *ep;
        if (!t.trigger || !t.co || !t.co->getBroadphaseHandle()) continue;
        const btBroadphaseProxy* proxy = t.co->getBroadphaseHandle();
        near.clear();
        InBox inBox(near);
        bullet_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, inBox);
        for (const btCollisionObject* co : near) {
            const Entry* o = entryOf(co);
            // The pairs the broadphase's filter lets through when nothing is dynamic: a trigger
            // and a body that moves, on layers that collide.
            if (!o || o == &t || o->trigger || o->kind == Entry::Kind::Static ||
                !settings_.collide(t.layer, o->layer))
                continue;
            Touches touches;
            bullet_->world.contactPairTest(t.co.get(), const_cast<btCollisionObject*>(co), touches);
            if (touches.touching) out.emplace_back(&t, o);
        }
    }
}

void PhysicsWorld::dispatchEvents(const std::vector<std::pair<const Entry*, const Entry*>>* own) {
    // Who touched whom, taken down before any handler runs: a handler may destroy objects, switch
    // colliders off or query the world, which rebuilds bodies.
    struct Side {
        ObjectId object;
        ComponentId collider;
    };
    struct Touch {
        std::pair<uint64_t, uint64_t> key;  // entry serials, low first
        Side low, high;
        bool operator<(const Touch& o) const { return key < o.key; }
        bool operator==(const Touch& o) const { return key == o.key; }
    };
    std::vector<Touch> triggers, contacts;
    if (own)
        for (auto [a, b] : *own) {
            if (a->serial > b->serial) std::swap(a, b);
            triggers.push_back(
                {{a->serial, b->serial}, {a->object, a->collider}, {b->object, b->collider}});
        }
    btDispatcher& dispatcher = *bullet_->world.getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Entry* a = entryOf(m->getBody0());
        const Entry* b = entryOf(m->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->trigger || b->trigger;
        // Without a step, triggers were asked afresh, and the resting contacts of sleeping bodies
        // are as Bullet's step would have left them (it does not look at them again either); a
        // contact with a mover is one the mover has left (none reaches a sleeper, or it would
        // have stepped), which the step would have dropped.
        const auto moves = [](const Entry* e) {
            return e->kind == Entry::Kind::Kinematic || e->kind == Entry::Kind::Character;
        };
        if (own && (trigger || moves(a) || moves(b))) continue;
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() < (trigger ? 0.0f : 0.01f);
        if (!touching) continue;
        if (!trigger) {
            // Most resting contacts have nobody listening; they cost nothing more.
            const SceneObject* oa = world_.object(a->object);
            const SceneObject* ob = world_.object(b->object);
            const auto stay = World::PhysicsEvent::ContactStay;
            if (!(oa && world_.listensFor(*oa, stay)) && !(ob && world_.listensFor(*ob, stay)))
                continue;
        }
        if (a->serial > b->serial) std::swap(a, b);
        (trigger ? triggers : contacts)
            .push_back(
                {{a->serial, b->serial}, {a->object, a->collider}, {b->object, b->collider}});
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    std::sort(contacts.begin(), contacts.end());
    contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());

    // Pairs that stopped touching: the ones of the last step not touching now. A pair whose body
    // was removed since (its object destroyed, its collider switched off) reports nothing.
    std::vector<Touch> exits;
    for (const TriggerPair& p : triggerPairs_) {
        const Touch probe{p.key, {}, {}};
        if (!std::binary_search(triggers.begin(), triggers.end(), probe))
            exits.push_back({p.key, {p.low, p.lowCollider}, {p.high, p.highCollider}});
    }
    std::vector<const Touch*> enters;
    for (const Touch& t : triggers) {
        auto it = std::lower_bound(
            triggerPairs_.begin(), triggerPairs_.end(), t.key,
            [](const TriggerPair& p, const std::pair<uint64_t, uint64_t>& k) { return p.key < k; });
        if (it == triggerPairs_.end() || it->key != t.key) enters.push_back(&t);
    }

    auto send = [&](const Touch& t, World::PhysicsEvent kind) {
        const Side sides[2] = {t.low, t.high};
        for (int side = 0; side < 2; ++side) {
            const Side& self = sides[side];
            const Side& other = sides[1 - side];
            SceneObject* receiver = world_.object(self.object);
            SceneObject* otherObject = world_.object(other.object);
            if (!receiver || !otherObject || !receiver->activeInHierarchy() ||
                receiver->destroyPending() || otherObject->destroyPending() ||
                !world_.listensFor(*receiver, kind))
                continue;
            TriggerEvent event;
            event.other = dynamic_cast<Collider*>(world_.component(other.collider));
            event.otherObject = otherObject;
            event.tag = otherObject->tag();
            event.layer = otherObject->layer();
            event.self = dynamic_cast<Collider*>(world_.component(self.collider));
            world_.sendPhysicsEvent(*receiver, kind, event);
        }
    };
    std::vector<TriggerPair> now;
    now.reserve(triggers.size());
    for (const Touch& t : triggers)
        now.push_back({t.key, t.low.object, t.low.collider, t.high.object, t.high.collider});
    triggerPairs_ = std::move(now);
    auto gone = [&](const Touch& t) {
        return !entryForSerial(t.key.first) || !entryForSerial(t.key.second);
    };
    for (const Touch& t : exits)
        if (!gone(t)) send(t, World::PhysicsEvent::TriggerExit);
    for (const Touch* t : enters) send(*t, World::PhysicsEvent::TriggerEnter);
    for (const Touch& t : contacts) send(t, World::PhysicsEvent::ContactStay);
}

PhysicsWorld::Entry* PhysicsWorld::entryForSerial(uint64_t serial) const {
    // Entries stay in the order they were made, so their serials are sorted.
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), serial,
                         [](const std::unique_ptr<Entry>& e, uint64_t s) { return e->serial < s; });
    return it != entries_.end() && (*it)->serial == serial ? it->get() : nullptr;
}

namespace {

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers,
                ObjectId ignore)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return e && inMask(mask_, e->layer) && (triggers_ || !e->trigger) &&
               !(e->object == ignore_);
    }

private:
    LayerMask mask_;
    bool triggers_;
    ObjectId ignore_;
};

// Walks the broadphase along a ray and asks each body it passes whether the ray meets it: boxes,
// capsules and spheres in closed form, other shapes through Bullet's own ray test.
class RayWalk : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
        length_ = m_lambda_max;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0.0f) return false;
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(co->getBroadphaseHandle())) return true;
        exact::Hit hit;
        if (!exact::ray(gl(from_), gl(to_), *co->getCollisionShape(), co->getWorldTransform(),
                        hit)) {
            btCollisionWorld::rayTestSingle(fromPose_, toPose_, co, co->getCollisionShape(),
                                            co->getWorldTransform(), result_);
        } else if (hit.hit && hit.fraction < result_.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult local(co, nullptr, bt(hit.normal), hit.fraction);
            result_.addSingleResult(local, true);
        }
        // The broadphase leaves out what lies beyond the closest hit so far.
        m_lambda_max = result_.m_closestHitFraction * length_;
        return true;
    }

private:
    btVector3 from_, to_;
    btTransform fromPose_, toPose_;
    btCollisionWorld::RayResultCallback& result_;
    btScalar length_ = 0.0f;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* probe, LayerMask mask) : probe_(probe), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (co == probe_) return false;
        const Entry* e = entryOf(co);
        return e && !e->trigger && inMask(mask_, e->layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0.0f) return 0.0f;
        const btCollisionObject* other =
            a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        const Entry* e = entryOf(other);
        if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0.0f;
    }
    std::vector<const Entry*> found;

private:
    const btCollisionObject* probe_;
    LayerMask mask_;
};

}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, LayerMask mask, bool hitTriggers,
                           const SceneObject* ignore) {
    flushDirty();
    if (glm::dot(direction, direction) < 1e-12f) return false;
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = bt(origin), to = bt(origin + dir * length);
    RayCallback cb(from, to, mask, hitTriggers, ignore ? ignore->id() : ObjectId{});
    RayWalk walk(from, to, cb);
    bullet_->world.getBroadphase()->rayTest(from, to, walk);
    if (!cb.hasHit()) return false;
    const Entry* e = entryOf(cb.m_collisionObject);
    hit.point = gl(cb.m_hitPointWorld);
    hit.normal = glm::normalize(gl(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = dynamic_cast<Collider*>(world_.component(e->collider));
    hit.object = world_.object(e->object);
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius,
                                                   LayerMask mask) {
    flushDirty();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(centre));
    probe.setWorldTransform(t);
    OverlapCallback cb(&probe, mask);
    bullet_->world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (const Entry* e : cb.found)
        if (auto* c = dynamic_cast<Collider*>(world_.component(e->collider))) out.push_back(c);
    return out;
}

CapsuleMoveResult PhysicsWorld::moveCharacter(CharacterBody& body, const glm::vec3& displacement) {
    SceneObject& object = body.object();
    if (!dirtySet_.empty() && dirtySet_.count(object.id())) flushDirty();
    // Where its entry was last time, unless bodies made or removed since moved it.
    Entry* e = body.entryHint_ < entries_.size() && entries_[body.entryHint_]->object == object.id()
                   ? entries_[body.entryHint_].get()
                   : nullptr;
    if (!e) {
        auto it = byObject_.find(object.id());
        if (it != byObject_.end()) {
            e = entries_[it->second].get();
            body.entryHint_ = it->second;
        }
    }
    Transform& tr = object.transform();
    if (!e || e->kind != Entry::Kind::Character) {
        // Not in the physics world (switched off): it moves, but meets nothing.
        tr.setPosition(tr.position() + displacement);
        return {tr.position(), false, kCollidedNone};
    }
    const glm::vec3 start = tr.position();
    CapsuleMove settings;
    settings.stepOffset = body.stepOffset;
    settings.slopeLimit = body.slopeLimit;
    settings.skinWidth = body.skinWidth;
    if (body.isGrounded()) settings.groundSnap = std::max(0.0f, body.stepOffset);
    // Everything in the world is an entry, so a mover that collides with every layer needs no
    // test per body.
    const LayerMask mask = static_cast<LayerMask>(body.collideWith) & settings_.collides[e->layer];
    if (mask != kAllLayers)
        settings.blocks = [mask](const btCollisionObject& other) {
            const Entry* o = entryOf(&other);
            return o && inMask(mask, o->layer);
        };
    CapsuleMoveResult r = moveCapsule(
        bullet_->world, e->co.get(), static_cast<const btConvexShape&>(*e->co->getCollisionShape()),
        start + e->offset, displacement, settings);
    tr.setPosition(r.position - e->offset);
    e->position = tr.position();
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(e->position + e->offset));
    e->co->setWorldTransform(t);
    bullet_->world.updateSingleAabb(e->co.get());
    r.position = e->position;
    return r;
}

// ---------------------------------------------------------------- scene settings

namespace {

// What a scene file says under "settings": {"physics": {...}}.
struct PhysicsSettingsFile {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<glm::ivec2> ignoreCollisions;  // layer pairs that pass through each other
    static void describe(Describe<PhysicsSettingsFile>& d) {
        d.field("gravity", &PhysicsSettingsFile::gravity)
            .field("ignoreCollisions", &PhysicsSettingsFile::ignoreCollisions);
    }
};

}  // namespace

void readPhysicsSettings(Scene& scene, const nlohmann::json& settings, LoadContext& ctx) {
    if (!settings.contains("physics")) return;
    PhysicsSettingsFile file;
    ctx.field = "settings.physics";
    FieldCodec<PhysicsSettingsFile>::read(settings["physics"], file, ctx);
    auto s = std::make_shared<PhysicsSettings>();
    s->gravity = file.gravity;
    for (size_t i = 0; i < file.ignoreCollisions.size(); ++i) {
        const glm::ivec2 pair = file.ignoreCollisions[i];
        if (pair.x < 0 || pair.x >= kLayerCount || pair.y < 0 || pair.y >= kLayerCount) {
            ctx.field = "settings.physics.ignoreCollisions[" + std::to_string(i) + "]";
            ctx.fail("layers from 0 to 31", nlohmann::json{pair.x, pair.y});
        }
        s->setCollision(pair.x, pair.y, false);
    }
    scene.attach(std::move(s));
}

}  // namespace engine
