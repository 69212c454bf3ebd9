#include "platform/physics/capsule_mover.h"

#include <cmath>
#include <limits>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/character_body.h"

namespace engine {

using bullet_math::bt;
using bullet_math::gl;

namespace {

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, const glm::vec3& motion,
                  const CapsuleMove& settings)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          self_(self),
          motion_(motion),
          settings_(settings) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_ ||
            (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        // Wholly below the capsule (the ground it stands on): a level move cannot run into it,
        // and a cast against a large floor is the dearest part of a move.
        if (proxy->m_aabbMax.y() <= skipBelow) return false;
        return !settings_.blocks || settings_.blocks(*other);
    }

    float skipBelow = -std::numeric_limits<float>::infinity();

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Surfaces the motion leaves (the capsule starts touching or inside them) do not stop it,
        // or a body resting against a wall could never walk away from it.
        if (normal.dot(bt(motion_)) > -1e-6f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }

private:
    const btCollisionObject* self_;
    glm::vec3 motion_;
    const CapsuleMove& settings_;
};

struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

bool upright(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return std::abs(m[1][1] - 1.0f) < 1e-5f;  // its Y axis is the world's
}

bool axisAligned(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return std::abs(m[0][0] - 1.0f) < 1e-5f && std::abs(m[1][1] - 1.0f) < 1e-5f &&
           std::abs(m[2][2] - 1.0f) < 1e-5f;
}

// Exact answers for the two casts a crowd on flat ground makes all the time, which Bullet's
// general cast (conservative advancement over GJK) takes microseconds for: an upright capsule
// dropping onto the top of an axis-aligned box, and an upright capsule moving level into
// another upright capsule. Anything else is left to Bullet. Returns false when it cannot answer.
bool castExactly(float radius, float half, const glm::vec3& from, const glm::vec3& motion,
                 const btCollisionObject& other, btCollisionWorld::LocalConvexResult& out,
                 btVector3& normal, btVector3& point) {
    const btCollisionShape* shape = other.getCollisionShape();
    const btTransform& t = other.getWorldTransform();
    const glm::vec3 c = gl(t.getOrigin());
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && motion.x == 0.0f && motion.z == 0.0f &&
        motion.y < 0.0f && axisAligned(t)) {
        const glm::vec3 h = gl(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        const glm::vec3 foot = from - glm::vec3(0.0f, half, 0.0f);  // the bottom sphere's centre
        if (std::abs(foot.x - c.x) > h.x || std::abs(foot.z - c.z) > h.z) return false;  // an edge
        const float top = c.y + h.y;
        if (foot.y < top) return false;  // beside or inside the box: not a landing
        const float gap = (foot.y - radius) - top;
        const float fraction = std::max(0.0f, gap) / -motion.y;
        if (fraction > 1.0f) return true;  // answered: no hit
        normal = btVector3(0, 1, 0);
        point = btVector3(foot.x, top, foot.z);
        out = btCollisionWorld::LocalConvexResult(&other, nullptr, normal, point, fraction);
        return true;
    }
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && motion.y == 0.0f && upright(t) &&
        static_cast<const btCapsuleShape*>(shape)->getUpAxis() == 1) {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        // Level motion keeps the heights; when the cylinder parts overlap in height the nearest
        // approach is circle against circle seen from above.
        const float otherHalf = cap->getHalfHeight();
        if (from.y - half > c.y + otherHalf || from.y + half < c.y - otherHalf) return false;
        const float reach = radius + cap->getRadius();
        const glm::vec2 d(from.x - c.x, from.z - c.z), m(motion.x, motion.z);
        const float a = glm::dot(m, m), b = 2.0f * glm::dot(d, m),
                    k = glm::dot(d, d) - reach * reach;
        float fraction = 0.0f;
        if (k > 0.0f) {
            const float disc = b * b - 4.0f * a * k;
            if (disc < 0.0f || b >= 0.0f) return true;  // passes by, or moves away
            fraction = (-b - std::sqrt(disc)) / (2.0f * a);
            if (fraction > 1.0f) return true;
        }
        glm::vec2 n = d + m * fraction;
        if (glm::dot(n, n) < 1e-12f) return false;
        n = glm::normalize(n);
        normal = btVector3(n.x, 0.0f, n.y);
        point = btVector3(c.x + n.x * cap->getRadius(), from.y, c.z + n.y * cap->getRadius());
        out = btCollisionWorld::LocalConvexResult(&other, nullptr, normal, point, fraction);
        return true;
    }
    return false;
}

class Candidates : public btBroadphaseAabbCallback {
public:
    Candidates(const SweepCallback& filter, std::vector<const btCollisionObject*>& out)
        : filter_(filter), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter_.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
            out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    const SweepCallback& filter_;
    std::vector<const btCollisionObject*>& out_;
};

Sweep sweep(const btCollisionWorld& world, const btCollisionObject* self,
            const btConvexShape& shape, const glm::vec3& from, const glm::vec3& motion,
            const CapsuleMove& settings) {
    Sweep s;
    if (glm::dot(motion, motion) < 1e-12f) return s;
    SweepCallback cb(self, motion, settings);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(bt(from));
    b.setOrigin(bt(from + motion));
    btVector3 lowest, highest, lowestEnd, highestEnd;
    shape.getAabb(a, lowest, highest);
    shape.getAabb(b, lowestEnd, highestEnd);
    // The broadphase keeps boxes a contact threshold larger than they are.
    if (motion.y == 0.0f) cb.skipBelow = lowest.y() + gContactBreakingThreshold;
    lowest.setMin(lowestEnd);
    highest.setMax(highestEnd);

    static thread_local std::vector<const btCollisionObject*> found;
    found.clear();
    Candidates collect(cb, found);
    const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(lowest, highest, collect);

    const bool capsule = settings.exactCasts && shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                         static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1;
    const float radius = capsule ? static_cast<const btCapsuleShape&>(shape).getRadius() : 0.0f;
    const float half = capsule ? static_cast<const btCapsuleShape&>(shape).getHalfHeight() : 0.0f;
    for (const btCollisionObject* other : found) {
        btCollisionWorld::LocalConvexResult exact(nullptr, nullptr, btVector3(), btVector3(), 1.0f);
        btVector3 normal, point;
        if (capsule && castExactly(radius, half, from, motion, *other, exact, normal, point)) {
            if (exact.m_hitCollisionObject && exact.m_hitFraction <= cb.m_closestHitFraction)
                cb.addSingleResult(exact, true);
            continue;
        }
        const btCollisionObjectWrapper wrap(nullptr, other->getCollisionShape(), other,
                                            other->getWorldTransform(), -1, -1);
        btCollisionWorld::objectQuerySingleInternal(&shape, a, b, &wrap, cb, 0.0f);
    }
    if (cb.hasHit()) {
        s.hit = true;
        s.fraction = cb.m_closestHitFraction;
        s.normal = glm::normalize(gl(cb.m_hitNormalWorld));
        s.point = gl(cb.m_hitPointWorld);
    }
    return s;
}

// Moves as far along `motion` as the sweep allows, stopping `skin` short of what it hits.
Sweep advance(const btCollisionWorld& world, const btCollisionObject* self,
              const btConvexShape& shape, glm::vec3& position, const glm::vec3& motion,
              const CapsuleMove& settings) {
    // Swept a skin further than asked, so that something just beyond the end still keeps its gap.
    const float length = glm::length(motion);
    if (length < 1e-6f) return {};
    const float reach = length + settings.skinWidth;
    const Sweep s = sweep(world, self, shape, position, motion * (reach / length), settings);
    const float travel =
        s.hit ? std::clamp(s.fraction * reach - settings.skinWidth, 0.0f, length) : length;
    position += motion * (travel / length);
    return s;
}

}  // namespace

CapsuleMoveResult moveCapsule(const btCollisionWorld& world, const btCollisionObject* self,
                              const btConvexShape& shape, const glm::vec3& from,
                              const glm::vec3& displacement, const CapsuleMove& settings) {
    CapsuleMoveResult r;
    glm::vec3 p = from;
    const float minGroundY = std::cos(glm::radians(settings.slopeLimit));
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);

    // Up: a jump's rise.
    if (displacement.y > 0.0f) {
        if (advance(world, self, shape, p, {0.0f, displacement.y, 0.0f}, settings).hit)
            r.flags |= kCollidedAbove;
    }

    // Sideways: slide along walls, a few times round corners. Something low in the way (its
    // contact no higher than the step height above the feet) is a ledge: the capsule rises by the
    // step height once and carries on from there. Only blocked moves pay for the step.
    btTransform identity;
    identity.setIdentity();
    btVector3 lowest, highest;
    shape.getAabb(identity, lowest, highest);
    const float feet = lowest.y();  // from the middle
    float raised = 0.0f;
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < 5 && glm::dot(remaining, remaining) > 1e-10f; ++i) {
        const glm::vec3 start = p;
        const Sweep s = advance(world, self, shape, p, remaining, settings);
        if (!s.hit) break;
        remaining -= p - start;
        if (raised == 0.0f && settings.stepOffset > 0.0f && s.normal.y < minGroundY &&
            s.point.y - (p.y + feet) <= settings.stepOffset + settings.skinWidth) {
            const float before = p.y;
            advance(world, self, shape, p, {0.0f, settings.stepOffset, 0.0f}, settings);
            raised = p.y - before;
            if (raised > 0.0f) continue;
        }
        if (s.normal.y >= minGroundY) {
            // Walkable: a ramp, or the rounded bottom riding onto an edge. Carry on up its face.
            remaining -= s.normal * glm::dot(remaining, s.normal);
            continue;
        }
        r.flags |= kCollidedSides;
        // Slide along the wall's face, kept level so a wall never lifts the capsule.
        glm::vec3 n(s.normal.x, 0.0f, s.normal.z);
        if (glm::dot(n, n) < 1e-8f) break;
        n = glm::normalize(n);
        remaining -= n * glm::dot(remaining, n);
    }

    // Down: undo the step height, then fall by the displacement's drop, then a skin's probe for
    // ground.
    const float drop = raised + std::max(0.0f, -displacement.y) + settings.skinWidth * 2.0f;
    const Sweep down = sweep(world, self, shape, p, {0.0f, -drop, 0.0f}, settings);
    if (down.hit) {
        const float travel = std::max(0.0f, down.fraction * drop - settings.skinWidth);
        p.y -= travel;
        if (down.normal.y >= minGroundY) {
            r.grounded = true;
            r.flags |= kCollidedBelow;
        } else if (down.normal.y > 0.0f) {
            r.flags |= kCollidedSides;
        }
    } else {
        p.y -= raised + std::max(0.0f, -displacement.y);
    }
    r.position = p;
    return r;
}

}  // namespace engine
