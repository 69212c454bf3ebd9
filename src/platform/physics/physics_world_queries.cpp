// PhysicsWorld's queries: ray casts (the broadphase walked along the ray, exact tests for simple
// shapes), sphere overlaps, and moving a character's capsule.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/exact_casts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_parts.h"

namespace engine {

using bullet_math::bt;
using bullet_math::gl;

namespace {

using Entry = PhysicsWorld::Entry;

// Keeps the closest hit for raycast and decides which bodies may give one. RayWalk asks
// needsCollision before it tests any shape, so a body filtered out here costs no geometry and
// cannot hide one behind it.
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
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. The signs tell the box tests which face the ray meets first: a ray straight
            // down, (0, -1, 0), has inverses (huge, -1, huge) and signs (0, 1, 0).
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
        length_ = m_lambda_max;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at fraction 0 lies at the ray's start, so no later body can be closer.
        if (result_.m_closestHitFraction == 0.0f) return false;
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(co->getBroadphaseHandle())) return true;
        exact::Hit hit;
        // False means that the shape has no closed form here, and Bullet's test then reports to
        // result_ itself. A shape that was tested but missed returns true with hit.hit unset, and
        // must not be tested again.
        if (!exact::ray(gl(from_), gl(to_), *co->getCollisionShape(), co->getWorldTransform(),
                        hit)) {
            btCollisionWorld::rayTestSingle(fromPose_, toPose_, co, co->getCollisionShape(),
                                            co->getWorldTransform(), result_);
        } else if (hit.hit && hit.fraction < result_.m_closestHitFraction) {
            // The normal is already in world space, which the true below tells Bullet; otherwise
            // it would be turned by the body's rotation once more.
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
    // The whole ray's length, kept apart because m_lambda_max shrinks as hits come in. On a ray of
    // 50, a hit at fraction 0.2 cuts the walk to 10; fractions still refer to the full 50.
    btScalar length_ = 0.0f;
};

// Gathers the entries a probe shape touches, each once however many contact points it has. The
// probe itself has no entry and is told apart by its address.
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
        // Bullet also reports points where the shapes are merely near; a positive distance is a
        // gap, not an overlap.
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

// Hits come back as fractions of the segment from origin to its end. `hit` is written only when
// something was met.
bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, LayerMask mask, bool hitTriggers,
                           const SceneObject* ignore) {
    flushDirty();
    // A direction shorter than about 1e-6 cannot be normalized reliably, so it counts as a miss.
    if (glm::dot(direction, direction) < 1e-12f) return false;
    // An infinite range would give an end point that is not finite, and fractions of it would mean
    // nothing.
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = bt(origin), to = bt(origin + dir * length);
    RayCallback cb(from, to, mask, hitTriggers, ignore ? ignore->id() : ObjectId{});
    RayWalk walk(from, to, cb);
    bullet_->world.getBroadphase()->rayTest(from, to, walk);
    if (!cb.hasHit()) return false;
    // Never null: needsCollision turned away bodies without an entry.
    const Entry* e = entryOf(cb.m_collisionObject);
    hit.point = gl(cb.m_hitPointWorld);
    hit.normal = glm::normalize(gl(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * length;
    // The entry names its object's first collider, so a hit on another part of a compound reports
    // that first one too.
    hit.collider = dynamic_cast<Collider*>(world_.component(e->collider));
    hit.object = world_.object(e->object);
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius,
                                                   LayerMask mask) {
    flushDirty();
    btSphereShape sphere(radius);
    // Lives on the stack and never joins the world; contactTest only needs its shape and pose.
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
    // Only a change to this object forces a rebuild here. Other changed bodies wait for the next
    // query or step, and until then the capsule meets them as they were.
    if (!dirtySet_.empty() && dirtySet_.count(object.id())) flushDirty();
    // Where its entry was last time, unless bodies made or removed since moved it.
    Entry* e = body.entryHint_ < entries_.size() && entries_[body.entryHint_]->object == object.id()
                   ? entries_[body.entryHint_].get()
                   : nullptr;
    // The hint is checked against the object's id, so an index gone stale leads to this look-up
    // and not to another object's body.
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
    // Only a mover that stood on the ground before this move gets a snap distance, so a jump or
    // fall is not pulled down.
    if (body.isGrounded()) settings.groundSnap = std::max(0.0f, body.stepOffset);
    // Everything in the world is an entry, so a mover that collides with every layer needs no
    // test per body.
    const LayerMask mask = static_cast<LayerMask>(body.collideWith) & settings_.collides[e->layer];
    // For example, a mover on layer 11 with collideWith full, in a scene where 11 and 14 ignore
    // each other, has the mask 0xffffbfff: bit 14 is clear, and bodies on that layer do not block
    // it.
    if (mask != kAllLayers)
        settings.blocks = [mask](const btCollisionObject& other) {
            const Entry* o = entryOf(&other);
            return o && inMask(mask, o->layer);
        };
    // The sweep works on the capsule's middle, not the object's origin. With an offset of 0.9 up,
    // an object at height 0 is swept from 0.9, and a result of 0.95 puts the object at 0.05. The
    // cast holds because characterShape makes a btCapsuleShape.
    CapsuleMoveResult r = moveCapsule(
        bullet_->world, e->co.get(), static_cast<const btConvexShape&>(*e->co->getCollisionShape()),
        start + e->offset, displacement, settings);
    tr.setPosition(r.position - e->offset);
    e->position = tr.position();
    // No rotation is set, as in poseOf: the capsule stays upright however the object turns.
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(e->position + e->offset));
    e->co->setWorldTransform(t);
    // Without this the broadphase would keep the box from before the move, and ray casts before
    // the next step could miss the character.
    bullet_->world.updateSingleAabb(e->co.get());
    // Callers get the object's position, not the capsule's middle.
    r.position = e->position;
    return r;
}

}  // namespace engine
