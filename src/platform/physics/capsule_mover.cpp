#include "platform/physics/capsule_mover.h"

#include <cmath>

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
        return !settings_.blocks || settings_.blocks(*other);
    }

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
    world.convexSweepTest(&shape, a, b, cb, 0.0f);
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
    const Sweep s = sweep(world, self, shape, position, motion, settings);
    if (!s.hit) {
        position += motion;
        return s;
    }
    const float length = glm::length(motion);
    const float travel = std::max(0.0f, s.fraction * length - settings.skinWidth);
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
