#pragma once
// Conversions between the engine's glm values and Bullet's, for the physics files only.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bullet_math {

inline btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat gl(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::bullet_math
