#pragma once
// Closed-form answers for the queries that play makes all the time and that Bullet's general
// methods (conservative advancement over GJK for casts, sub-simplex casts for rays) take
// microseconds each for:
//   - an upright capsule swept straight down or up against an upright box or upright capsule
//     (landing, and the ground probe beside neighbours and walls);
//   - an upright capsule swept level against an upright box or upright capsule (walking into
//     cover and into each other);
//   - a ray against a box, a capsule or a sphere in any pose.
// Each answers only the cases it covers and says when it cannot; the caller then asks Bullet.
// Like Bullet, a ray that starts inside a shape does not hit it.
#include <glm/glm.hpp>

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine::exact {

struct Hit {
    bool hit = false;
    float fraction = 1.0f;   // of the motion or of the ray
    glm::vec3 normal{0.0f};  // world space, pointing away from the other shape
    glm::vec3 point{0.0f};   // world space, on the other shape
};

// The upright capsule of segment half length `half` and `radius`, its middle at `from`, moved by
// `motion` (straight up or down, or level) against `other`. False when the case is not one of
// these; otherwise true, with `out.hit` telling whether it is met within the motion.
bool sweepUprightCapsule(float radius, float half, const glm::vec3& from, const glm::vec3& motion,
                         const btCollisionObject& other, Hit& out);

// The ray from `from` to `to` against `shape` placed at `pose`. False when the shape is not one
// answered exactly; otherwise true, with `out.hit` telling whether the ray meets it.
bool ray(const glm::vec3& from, const glm::vec3& to, const btCollisionShape& shape,
         const btTransform& pose, Hit& out);

}  // namespace engine::exact
