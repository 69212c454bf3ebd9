#include "platform/physics/exact_casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"

namespace engine::exact {

using bullet_math::bt;
using bullet_math::gl;

namespace {

// Turned about the vertical only: its own Y axis is the world's.
bool upright(const btTransform& t) {
    return std::abs(t.getBasis()[1][1] - 1.0f) < 1e-5f;
}

// A body's own frame. An unturned body maps values through unchanged, to the last bit.
struct Frame {
    const btTransform& pose;
    glm::vec3 point(const glm::vec3& world) const {
        return gl((bt(world) - pose.getOrigin()) * pose.getBasis());
    }
    glm::vec3 direction(const glm::vec3& world) const { return gl(bt(world) * pose.getBasis()); }
    glm::vec3 worldPoint(const glm::vec3& local) const { return gl(pose * bt(local)); }
    glm::vec3 worldDirection(const glm::vec3& local) const {
        return gl(pose.getBasis() * bt(local));
    }
};

Hit hitAt(float fraction, const glm::vec3& normal, const glm::vec3& point) {
    return {true, fraction, normal, point};
}

// The first time in [0, 1] at which the moving point s + t d comes within r of the fixed point k
// (2D); s starts at least r away. Negative when it never does.
float circleEntry(const glm::vec2& s, const glm::vec2& d, const glm::vec2& k, float r) {
    const glm::vec2 f = s - k;
    const float a = glm::dot(d, d), b = 2.0f * glm::dot(f, d), c = glm::dot(f, f) - r * r;
    if (a <= 0.0f || b >= 0.0f) return -1.0f;  // standing, or moving away
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    return t <= 1.0f ? std::max(t, 0.0f) : -1.0f;
}

// The rectangle of half sizes h (2D, about the origin) grown by r, met by the point s moving by
// d: the first time in [0, 1] and the outward normal there, or a negative time when it is not met.
// s starts outside the grown shape.
float roundedRectEntry(const glm::vec2& s, const glm::vec2& d, const glm::vec2& h, float r,
                       glm::vec2& normal) {
    const glm::vec2 e = h + glm::vec2(r);
    float enter = -std::numeric_limits<float>::infinity(), leave = 1.0f;
    int axis = -1;
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0.0f) {
            if (std::abs(s[i]) > e[i]) return -1.0f;
            continue;
        }
        float t0 = (-e[i] - s[i]) / d[i], t1 = (e[i] - s[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || leave < 0.0f || enter > 1.0f) return -1.0f;
    const float t = std::max(enter, 0.0f);
    const glm::vec2 q = s + d * t;
    // On a flat side: met there.
    if (axis >= 0 && enter >= 0.0f && std::abs(q[1 - axis]) <= h[1 - axis]) {
        normal = glm::vec2(0.0f);
        normal[axis] = q[axis] < 0.0f ? -1.0f : 1.0f;
        return enter;
    }
    // In a corner's square: only that corner's circle can be met; missing it, the point leaves
    // the grown box through the square's outer sides.
    const glm::vec2 corner(q.x < 0.0f ? -h.x : h.x, q.y < 0.0f ? -h.y : h.y);
    const float tc = circleEntry(s, d, corner, r);
    if (tc < 0.0f) return -1.0f;
    normal = glm::normalize(s + d * tc - corner);
    return tc;
}

// Distance in the plane from p to the rectangle of half sizes h, and the rectangle's nearest point.
float rectDistance(const glm::vec2& p, const glm::vec2& h, glm::vec2& nearest) {
    nearest = glm::clamp(p, -h, h);
    return glm::length(p - nearest);
}

// Bullet casts against a box as its inner box grown round by the box's margin, so its edges and
// corners are rounded; so are these. Against that, the capsule's segment is what moves, grown by
// the radius and the margin together.
bool capsuleAgainstBox(float radius, float half, const glm::vec3& from, const glm::vec3& motion,
                       const btBoxShape& box, const btTransform& pose, Hit& out) {
    const Frame frame{pose};
    const glm::vec3 h = gl(box.getHalfExtentsWithoutMargin());
    if (h.x < 0.0f || h.y < 0.0f || h.z < 0.0f) return false;
    const float r = radius + box.getMargin();
    const glm::vec3 p = frame.point(from);
    const glm::vec3 m = frame.direction(motion);
    const glm::vec2 hp(h.x, h.z);
    glm::vec2 nearest;
    const float e = rectDistance({p.x, p.z}, hp, nearest);
    const float bottom = p.y - half, top = p.y + half;  // the end spheres' centres

    if (motion.x == 0.0f && motion.z == 0.0f) {
        if (e >= r) return true;  // beside it all the way: never touches
        const float dy = std::sqrt(r * r - e * e);
        if (bottom >= h.y) {                                 // above it
            if (motion.y > 0.0f) return bottom - h.y >= dy;  // rising away, unless inside
            const float fraction = std::max(0.0f, bottom - h.y - dy) / -motion.y;
            if (fraction > 1.0f) return true;
            const glm::vec3 n = glm::vec3(p.x - nearest.x, dy, p.z - nearest.y) / r;
            out =
                hitAt(fraction, frame.worldDirection(n),
                      frame.worldPoint(glm::vec3(nearest.x, h.y, nearest.y) + n * box.getMargin()));
            return true;
        }
        if (top <= -h.y) {  // below it
            if (motion.y < 0.0f) return -h.y - top >= dy;
            const float fraction = std::max(0.0f, -h.y - top - dy) / motion.y;
            if (fraction > 1.0f) return true;
            const glm::vec3 n = glm::vec3(p.x - nearest.x, -dy, p.z - nearest.y) / r;
            out = hitAt(
                fraction, frame.worldDirection(n),
                frame.worldPoint(glm::vec3(nearest.x, -h.y, nearest.y) + n * box.getMargin()));
            return true;
        }
        return false;  // already inside it
    }
    if (motion.y != 0.0f) return false;
    // Level, with the segment beside the inner box's height: the nearest approach is a circle
    // against a rectangle, seen from above.
    if (bottom > h.y || top < -h.y) return false;
    if (e < r) return false;  // already inside it
    glm::vec2 n;
    const float fraction = roundedRectEntry({p.x, p.z}, {m.x, m.z}, hp, r, n);
    if (fraction < 0.0f) return true;
    const glm::vec2 at =
        glm::vec2(p.x, p.z) + glm::vec2(m.x, m.z) * fraction - n * (r - box.getMargin());
    out = hitAt(fraction, frame.worldDirection({n.x, 0.0f, n.y}),
                frame.worldPoint({at.x, std::clamp(p.y, -h.y, h.y), at.y}));
    return true;
}

bool capsuleAgainstCapsule(float radius, float half, const glm::vec3& from, const glm::vec3& motion,
                           const btCapsuleShape& cap, const btTransform& pose, Hit& out) {
    if (cap.getUpAxis() != 1) return false;
    const glm::vec3 c = gl(pose.getOrigin());
    const float otherHalf = cap.getHalfHeight(), otherRadius = cap.getRadius();
    const float reach = radius + otherRadius;
    const glm::vec2 d(from.x - c.x, from.z - c.z);
    if (motion.x == 0.0f && motion.z == 0.0f) {
        // Two upright segments side by side: the end spheres meet, or nothing does.
        const float e2 = glm::dot(d, d);
        if (e2 >= reach * reach) return true;
        const float dy = std::sqrt(reach * reach - e2);
        const float above = (from.y - half) - (c.y + otherHalf);
        const float below = (c.y - otherHalf) - (from.y + half);
        if (above >= dy) {
            if (motion.y > 0.0f) return true;
            const float fraction = (above - dy) / -motion.y;
            if (fraction > 1.0f) return true;
            const glm::vec3 n = glm::vec3(d.x, dy, d.y) / reach;
            out = hitAt(fraction, n, glm::vec3(c.x, c.y + otherHalf, c.z) + n * otherRadius);
            return true;
        }
        if (below >= dy) {
            if (motion.y < 0.0f) return true;
            const float fraction = (below - dy) / motion.y;
            if (fraction > 1.0f) return true;
            const glm::vec3 n = glm::vec3(d.x, -dy, d.y) / reach;
            out = hitAt(fraction, n, glm::vec3(c.x, c.y - otherHalf, c.z) + n * otherRadius);
            return true;
        }
        return false;  // already inside each other
    }
    if (motion.y != 0.0f) return false;
    // Level motion keeps the heights. When the segments overlap in height the nearest approach is
    // circle against circle seen from above; otherwise it is between the nearest end spheres, whose
    // height apart takes its share of the reach.
    const float above = (from.y - half) - (c.y + otherHalf);
    const float below = (c.y - otherHalf) - (from.y + half);
    const float apart = std::max({above, below, 0.0f});
    if (apart >= reach) return true;  // passes over or under
    const float flat = std::sqrt(reach * reach - apart * apart);
    const float rise = above > 0.0f ? apart : -apart;  // of the mover's end above the other's
    const glm::vec2 m(motion.x, motion.z);
    const float a = glm::dot(m, m), b = 2.0f * glm::dot(d, m), k = glm::dot(d, d) - flat * flat;
    float fraction = 0.0f;
    if (k > 0.0f) {
        const float disc = b * b - 4.0f * a * k;
        if (disc < 0.0f || b >= 0.0f) return true;  // passes by, or moves away
        fraction = (-b - std::sqrt(disc)) / (2.0f * a);
        if (fraction > 1.0f) return true;
    } else if (apart > 0.0f) {
        return false;  // the end spheres already overlap
    }
    const glm::vec2 side = d + m * fraction;
    if (apart == 0.0f) {
        if (glm::dot(side, side) < 1e-12f) return false;
        const glm::vec2 n = glm::normalize(side);
        out = hitAt(fraction, {n.x, 0.0f, n.y},
                    {c.x + n.x * otherRadius, from.y, c.z + n.y * otherRadius});
        return true;
    }
    const glm::vec3 n = glm::vec3(side.x, rise, side.y) / reach;
    const glm::vec3 end(c.x, rise > 0.0f ? c.y + otherHalf : c.y - otherHalf, c.z);
    out = hitAt(fraction, n, end + n * otherRadius);
    return true;
}

// First entry in [0, 1] of o + t d into the sphere of radius r about k; negative when none.
// o starts outside it.
float sphereEntry(const glm::vec3& o, const glm::vec3& d, const glm::vec3& k, float r) {
    const glm::vec3 f = o - k;
    const float a = glm::dot(d, d), b = 2.0f * glm::dot(f, d), c = glm::dot(f, f) - r * r;
    if (a <= 0.0f || b >= 0.0f) return -1.0f;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    return t <= 1.0f ? std::max(t, 0.0f) : -1.0f;
}

bool rayAgainstBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, glm::vec3& n,
                   float& t) {
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 >= enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;
    n = glm::vec3(0.0f);
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    t = enter;
    return true;
}

bool rayAgainstCapsule(const glm::vec3& o, const glm::vec3& d, int up, float half, float r,
                       glm::vec3& n, float& t) {
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    // Starting inside: no hit, as Bullet has it.
    const float along = std::clamp(o[up], -half, half);
    glm::vec3 axisPoint(0.0f);
    axisPoint[up] = along;
    if (glm::dot(o - axisPoint, o - axisPoint) < r * r) return false;
    t = 2.0f;
    // The side: the infinite cylinder, kept to the segment's length.
    const float a = d[u] * d[u] + d[v] * d[v];
    if (a > 0.0f) {
        const float b = 2.0f * (o[u] * d[u] + o[v] * d[v]);
        const float c = o[u] * o[u] + o[v] * o[v] - r * r;
        const float disc = b * b - 4.0f * a * c;
        if (disc >= 0.0f && b < 0.0f) {
            const float tc = std::max(0.0f, (-b - std::sqrt(disc)) / (2.0f * a));
            const float y = o[up] + d[up] * tc;
            if (tc <= 1.0f && std::abs(y) <= half) {
                t = tc;
                n = o + d * tc;
                n[up] = 0.0f;
            }
        }
    }
    // The end spheres.
    for (float end : {-half, half}) {
        glm::vec3 k(0.0f);
        k[up] = end;
        const float ts = sphereEntry(o, d, k, r);
        if (ts >= 0.0f && ts < t) {
            t = ts;
            n = o + d * ts - k;
        }
    }
    if (t > 1.0f) return false;
    n = glm::normalize(n);
    return true;
}

}  // namespace

bool sweepUprightCapsule(float radius, float half, const glm::vec3& from, const glm::vec3& motion,
                         const btCollisionObject& other, Hit& out) {
    out = {};
    const btTransform& pose = other.getWorldTransform();
    if (!upright(pose)) return false;
    const btCollisionShape* shape = other.getCollisionShape();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return capsuleAgainstBox(radius, half, from, motion,
                                     *static_cast<const btBoxShape*>(shape), pose, out);
        case CAPSULE_SHAPE_PROXYTYPE:
            return capsuleAgainstCapsule(radius, half, from, motion,
                                         *static_cast<const btCapsuleShape*>(shape), pose, out);
        default:
            return false;
    }
}

bool ray(const glm::vec3& from, const glm::vec3& to, const btCollisionShape& shape,
         const btTransform& pose, Hit& out) {
    out = {};
    const Frame frame{pose};
    glm::vec3 n(0.0f);
    float t = 0.0f;
    bool met = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            met = rayAgainstBox(frame.point(from), frame.direction(to - from),
                                gl(box.getHalfExtentsWithMargin()), n, t);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            met = rayAgainstCapsule(frame.point(from), frame.direction(to - from), cap.getUpAxis(),
                                    cap.getHalfHeight(), cap.getRadius(), n, t);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            const glm::vec3 o = frame.point(from), d = frame.direction(to - from);
            if (glm::dot(o, o) < r * r) return true;  // starting inside: no hit
            t = sphereEntry(o, d, glm::vec3(0.0f), r);
            met = t >= 0.0f;
            if (met) n = glm::normalize(o + d * t);
            break;
        }
        default:
            return false;
    }
    if (met) out = hitAt(t, frame.worldDirection(n), from + (to - from) * t);
    return true;
}

}  // namespace engine::exact
