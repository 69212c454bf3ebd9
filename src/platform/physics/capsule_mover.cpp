#include "platform/physics/capsule_mover.h"

#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/character_body.h"
#include "platform/physics/exact_casts.h"

namespace engine {

using bullet_math::bt;
using bullet_math::gl;

namespace {

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    explicit SweepCallback(const glm::vec3& motion)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), motion_(motion) {}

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
    glm::vec3 motion_;
};

struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

// What every sweep of one move looks at: the objects near enough to be met by any of them, found
// in one broadphase walk over the box that holds the whole move, each kept with its box.
struct Nearby {
    const btCollisionObject* object;
    btVector3 lowest, highest;
};

struct MoveContext {
    const btConvexShape& shape;
    const CapsuleMove& settings;
    std::vector<Nearby>& nearby;
    bool capsule = false;  // upright, so the exact casts may answer
    float radius = 0.0f, half = 0.0f;
};

// The shape's box about `middle`. An upright capsule's is its half sizes either side, the same
// values Bullet's own works out for an unturned one, without the call.
void boxOf(const MoveContext& ctx, const glm::vec3& middle, btVector3& lowest, btVector3& highest) {
    if (ctx.capsule) {
        const btVector3 half(ctx.radius, ctx.radius + ctx.half, ctx.radius);
        lowest = bt(middle) - half;
        highest = bt(middle) + half;
        return;
    }
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(middle));
    ctx.shape.getAabb(t, lowest, highest);
}

class Gather : public btBroadphaseAabbCallback {
public:
    Gather(const btCollisionObject* self, const CapsuleMove& settings, std::vector<Nearby>& out)
        : self_(self), settings_(settings), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_ ||
            (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return true;
        if (!settings_.blocks || settings_.blocks(*other))
            out_.push_back({other, proxy->m_aabbMin, proxy->m_aabbMax});
        return true;
    }

private:
    const btCollisionObject* self_;
    const CapsuleMove& settings_;
    std::vector<Nearby>& out_;
};

Sweep sweep(const MoveContext& ctx, const glm::vec3& from, const glm::vec3& motion) {
    Sweep s;
    if (glm::dot(motion, motion) < 1e-12f) return s;
    SweepCallback cb(motion);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(bt(from));
    b.setOrigin(bt(from + motion));
    btVector3 lowest, highest, lowestEnd, highestEnd;
    boxOf(ctx, from, lowest, highest);
    boxOf(ctx, from + motion, lowestEnd, highestEnd);
    // Wholly below the capsule (the ground it stands on): a level move cannot run into it, and a
    // cast against a large floor is the dearest part of a move. A broadphase box is a contact
    // threshold larger than its body once the world has updated it, and may not be yet, so one
    // that reaches no higher than that above the capsule's bottom is asked for its own box.
    const bool level = motion.y == 0.0f;
    const float bottom = lowest.y();
    lowest.setMin(lowestEnd);
    highest.setMax(highestEnd);

    for (const Nearby& n : ctx.nearby) {
        if (!TestAabbAgainstAabb2(lowest, highest, n.lowest, n.highest)) continue;
        if (level && n.highest.y() <= bottom + gContactBreakingThreshold) {
            btVector3 low, high;
            n.object->getCollisionShape()->getAabb(n.object->getWorldTransform(), low, high);
            if (high.y() <= bottom) continue;
        }
        const btCollisionObject* other = n.object;
        exact::Hit hit;
        if (ctx.capsule && ctx.settings.exactCasts &&
            exact::sweepUprightCapsule(ctx.radius, ctx.half, from, motion, *other, hit)) {
            if (hit.hit && hit.fraction <= cb.m_closestHitFraction) {
                const btVector3 normal = bt(hit.normal), point = bt(hit.point);
                btCollisionWorld::LocalConvexResult result(other, nullptr, normal, point,
                                                           hit.fraction);
                cb.addSingleResult(result, true);
            }
            continue;
        }
        const btCollisionObjectWrapper wrap(nullptr, other->getCollisionShape(), other,
                                            other->getWorldTransform(), -1, -1);
        btCollisionWorld::objectQuerySingleInternal(&ctx.shape, a, b, &wrap, cb, 0.0f);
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
Sweep advance(const MoveContext& ctx, glm::vec3& position, const glm::vec3& motion) {
    // Swept a skin further than asked, so that something just beyond the end still keeps its gap.
    const float skin = ctx.settings.skinWidth;
    const float length = glm::length(motion);
    if (length < 1e-6f) return {};
    const float reach = length + skin;
    const Sweep s = sweep(ctx, position, motion * (reach / length));
    const float travel = s.hit ? std::clamp(s.fraction * reach - skin, 0.0f, length) : length;
    position += motion * (travel / length);
    return s;
}

// Is there walkable ground just past `contact`, a little further along `direction`? Where a
// stepped-up capsule lands on the rounded edge of a ledge, the contact's normal leans like a
// slope's; the face beyond the edge says whether it is a top to stand on or a slope to stay off.
bool walkableBeyond(const btCollisionWorld& world, const btCollisionObject* self,
                    const glm::vec3& contact, const glm::vec3& direction, float minGroundY,
                    const CapsuleMove& settings) {
    const float reach = settings.stepOffset + settings.skinWidth;
    const glm::vec3 at = contact + direction * std::max(2.0f * settings.skinWidth, 0.05f);
    const btVector3 from = bt(at + glm::vec3(0.0f, reach, 0.0f));
    const btVector3 to = bt(at - glm::vec3(0.0f, reach, 0.0f));
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        Ray(const btVector3& a, const btVector3& b, const btCollisionObject* self,
            const CapsuleMove& settings)
            : ClosestRayResultCallback(a, b), self_(self), settings_(settings) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (other == self_ ||
                (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                return false;
            return !settings_.blocks || settings_.blocks(*other);
        }
        const btCollisionObject* self_;
        const CapsuleMove& settings_;
    } ray(from, to, self, settings);
    world.rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= minGroundY;
}

// The level part of a move and the settling after it.
struct LevelMove {
    glm::vec3 position{0.0f};
    float raised = 0.0f;  // the step height taken, 0 when none was
    int flags = 0;
    Sweep down;         // the settling sweep
    float drop = 0.0f;  // its length
};

// Slides along what it meets, a few times round corners. With `mayStep`, something low in the
// way (its contact no higher than the step height above the feet) is a ledge: the capsule rises
// by the step height once and carries on from there. Only blocked moves pay for the step. Then
// it settles: down by the step height, the displacement's drop and a skin's probe for ground,
// and as far again as the ground snap reaches.
LevelMove slideAndSettle(const MoveContext& ctx, const glm::vec3& from, const glm::vec3& horizontal,
                         float fall, float snap, float minGroundY, bool mayStep) {
    const CapsuleMove& settings = ctx.settings;
    LevelMove m;
    glm::vec3& p = m.position;
    p = from;
    btVector3 lowest, highest;
    boxOf(ctx, glm::vec3(0.0f), lowest, highest);
    const float feet = lowest.y();  // from the middle
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < 5 && glm::dot(remaining, remaining) > 1e-10f; ++i) {
        const glm::vec3 start = p;
        const Sweep s = advance(ctx, p, remaining);
        if (!s.hit) break;
        remaining -= p - start;
        if (mayStep && m.raised == 0.0f && settings.stepOffset > 0.0f && s.normal.y < minGroundY &&
            s.point.y - (p.y + feet) <= settings.stepOffset + settings.skinWidth) {
            const float before = p.y;
            advance(ctx, p, {0.0f, settings.stepOffset, 0.0f});
            m.raised = p.y - before;
            if (m.raised > 0.0f) continue;
        }
        if (s.normal.y >= minGroundY) {
            // Walkable: a ramp, or the rounded bottom riding onto an edge. Carry on up its face.
            remaining -= s.normal * glm::dot(remaining, s.normal);
            continue;
        }
        m.flags |= kCollidedSides;
        // Slide along the wall's face, kept level so a wall never lifts the capsule.
        glm::vec3 n(s.normal.x, 0.0f, s.normal.z);
        if (glm::dot(n, n) < 1e-8f) break;
        n = glm::normalize(n);
        remaining -= n * glm::dot(remaining, n);
    }
    m.drop = m.raised + fall + settings.skinWidth * 2.0f + snap;
    m.down = sweep(ctx, p, {0.0f, -m.drop, 0.0f});
    return m;
}

}  // namespace

CapsuleMoveResult moveCapsule(const btCollisionWorld& world, const btCollisionObject* self,
                              const btConvexShape& shape, const glm::vec3& from,
                              const glm::vec3& displacement, const CapsuleMove& settings) {
    CapsuleMoveResult r;
    glm::vec3 p = from;
    const float minGroundY = std::cos(glm::radians(settings.slopeLimit));
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float skin = settings.skinWidth;
    const float rise = std::max(0.0f, displacement.y), fall = std::max(0.0f, -displacement.y);
    // A rise leaves the ground: only a level or falling move keeps to it.
    const float snap = displacement.y > 0.0f ? 0.0f : std::max(0.0f, settings.groundSnap);

    // One broadphase walk for the whole move. Every sweep stays inside this box: a jump's rise, a
    // step's height and the level path (no longer than the level displacement, and only ever
    // lifted by ramps), each a skin further, and the drop below the start with the ground snap.
    static thread_local std::vector<Nearby> nearby;
    nearby.clear();
    MoveContext ctx{shape, settings, nearby};
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1) {
        ctx.capsule = true;
        ctx.radius = static_cast<const btCapsuleShape&>(shape).getRadius();
        ctx.half = static_cast<const btCapsuleShape&>(shape).getHalfHeight();
    }
    {
        btVector3 lowest, highest;
        boxOf(ctx, from, lowest, highest);
        const float level = glm::length(horizontal) + skin;
        const float slack = 1e-3f;
        const btVector3 grow(level + slack, 0.0f, level + slack);
        lowest -= grow;
        highest += grow;
        lowest.setY(lowest.y() - fall - 2.0f * skin - snap - slack);
        highest.setY(highest.y() + rise + skin + std::max(0.0f, settings.stepOffset) + skin +
                     level + slack);
        Gather gather(self, settings, nearby);
        const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(lowest, highest, gather);
    }

    // Up: a jump's rise.
    if (displacement.y > 0.0f) {
        if (advance(ctx, p, {0.0f, displacement.y, 0.0f}).hit) r.flags |= kCollidedAbove;
    }

    // Sideways, then down. A step lands only on a walkable top: one that lands on ground too
    // steep to stand on (a slope beyond the limit, met low enough to look like a ledge) is taken
    // back, and the slope is a wall for this move. Otherwise the capsule would climb any slope a
    // step height at a time.
    LevelMove m = slideAndSettle(ctx, p, horizontal, fall, snap, minGroundY, true);
    if (m.raised > 0.0f && m.down.hit && m.down.normal.y < minGroundY &&
        !walkableBeyond(world, self, m.down.point, glm::normalize(horizontal), minGroundY,
                        settings))
        m = slideAndSettle(ctx, p, horizontal, fall, snap, minGroundY, false);
    r.flags |= m.flags;
    p = m.position;

    if (m.down.hit) {
        p.y -= std::max(0.0f, m.down.fraction * m.drop - skin);
        // Standing on anything below counts, however steep, as character controllers report
        // it: whoever moves the capsule decides what a slope too steep to stand on does to it
        // (the third-person motor slides it down).
        if (m.down.normal.y > 0.0f) {
            r.grounded = true;
            r.flags |= kCollidedBelow;
        }
    } else {
        p.y -= m.raised + fall;
    }
    r.position = p;
    return r;
}

}  // namespace engine
