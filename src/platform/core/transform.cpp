/*
 * Converts between Euler degrees and quaternions, builds look rotations, and derives an object's
 * world placement from its chain of parents. The getters recurse to the root through
 * owner_.parent(). The world setters go the other way: they bring the world value into the
 * parent's frame and store only the local part. lookAt, rotate and translate end in those setters,
 * except that a rotation in Space::Self changes the local rotation directly.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace engine {

glm::quat eulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The normalise matters because the matrix entries are read as pure sines and cosines, which holds
// only for a unit quaternion.
glm::vec3 quatToEuler(const glm::quat& qIn) {
    // Inverse of Y * X * Z: decompose the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination can
    // be recovered. The other branch then sets z to 0 and puts it all in y: (90, 30, 10) comes
    // back as (90, 20, 0), the same rotation.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -90 stays negative and becomes 270 on the next line. A tiny
        // negative such as -0.000001 rounds to exactly 360 when 360 is added, which the last check
        // turns into 0.
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // A direction with no length gives the identity rotation instead of a division by zero.
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    // Up cross forward gives right, as +Y cross +Z is +X; swapping the operands would mirror the
    // basis.
    glm::vec3 r = glm::cross(up, f);
    // The fallback crosses with the X axis unless forward lies close to it (0.9 or more), then
    // with Z, so the product cannot vanish again.
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any right vector perpendicular to forward.
        r = glm::cross(std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: +X, +Y, +Z
    return glm::normalize(glm::quat_cast(m));
}

glm::mat4 Transform::localMatrix() const {
    // Applied to a point from right to left: scale, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m = m * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().localToWorld() * localMatrix() : localMatrix();
}

// Inverts the whole chain, so no scale on the object or its ancestors may be zero on an axis.
glm::mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    const SceneObject* parent = owner_.parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    const SceneObject* parent = owner_.parent();
    // Normalising after each change keeps rounding errors from building up over many small
    // rotations.
    localRotation_ =
        glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated child of
// an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-9f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = eulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    // The axis may have any length except zero, since it is normalised here.
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::translate(const glm::vec3& delta, Space space) {
    // A Self delta is rotated but not scaled: under a parent scaled by 2, moving 1 forward covers
    // 1 world unit.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

}  // namespace engine
