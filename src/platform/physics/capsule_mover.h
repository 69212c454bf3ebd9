#pragma once
// Collide-and-slide for an upright capsule against a Bullet collision world: step up, slide
// horizontally along what it meets, step down and settle. Shared by the character mover and by
// the benchmark's raw-Bullet baseline, so both do the same work.
#include <functional>

#include <glm/glm.hpp>

class btCollisionObject;
class btCollisionWorld;
class btConvexShape;

namespace engine {

struct CapsuleMove {
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;
    // How far below the end of a level or falling move the capsule looks for ground to keep to,
    // as one that stood on ground follows it down a ramp or a stair instead of leaving it at
    // every step; 0 for none (a jump, or a capsule in the air).
    float groundSnap = 0.0f;
    // Exact casts (exact_casts.h) for an upright capsule's drops and level moves against upright
    // boxes and capsules instead of Bullet's general one; off only to compare the two.
    bool exactCasts = true;
    // Which other collision objects block the capsule; null blocks on everything but triggers.
    std::function<bool(const btCollisionObject&)> blocks;
};

struct CapsuleMoveResult {
    glm::vec3 position{0.0f};  // the capsule's new middle
    bool grounded = false;
    int flags = 0;  // CollisionFlags
};

// Moves the capsule `shape` (whose collision object is `self`, left out of the sweeps) from the
// middle `from` by `displacement`.
CapsuleMoveResult moveCapsule(const btCollisionWorld& world, const btCollisionObject* self,
                              const btConvexShape& shape, const glm::vec3& from,
                              const glm::vec3& displacement, const CapsuleMove& settings);

}  // namespace engine
