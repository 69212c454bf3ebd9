// PhysicsWorld's step: the scene's settings, objects moved by code, Bullet's step (or, with nothing
// dynamic awake, each trigger asked what overlaps it), dynamic bodies written back, and the
// trigger and contact events that follow.
#include <algorithm>
#include <chrono>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_parts.h"

namespace engine {

using bullet_math::bt;
using bullet_math::gl;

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

using Entry = PhysicsWorld::Entry;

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

}  // namespace engine
