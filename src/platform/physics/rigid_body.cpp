/*
 * Drives an object's Bullet body: its velocities, forces and tuning fields. Enabling, disabling or
 * editing the component only marks the object dirty, and the physics world rebuilds the body
 * before its next step or query. Until a body exists, linear velocity and continuous forces gather
 * in pending members, while angular velocity is dropped and reads as zero. Calls that change
 * motion also wake the body, because Bullet does not move sleeping ones.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"

namespace engine {

using bullet_math::bt;
using bullet_math::gl;

void RigidBody::onEnabled() {
    subsystem<PhysicsWorld>().markDirty(object());
}
void RigidBody::onDisabled() {
    subsystem<PhysicsWorld>().markDirty(object());
}
void RigidBody::fieldsApplied() {
    if (isActiveAndEnabled()) subsystem<PhysicsWorld>().markDirty(object());
}

glm::vec3 RigidBody::velocity() const {
    return body_ ? gl(body_->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    body_->setLinearVelocity(bt(v));
    body_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return body_ ? gl(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& v) {
    if (!body_) return;
    body_->setAngularVelocity(bt(v));
    body_->activate(true);
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    // The floor keeps the impulse division finite when mass is zero.
    const float m = std::max(mass_, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Bullet divides a force by mass, so an acceleration is multiplied by it first: 3 on a
            // mass of 2 becomes a force of 6.
            const glm::vec3 f = mode == ForceMode::Force ? force : force * m;
            if (body_)
                body_->applyCentralForce(bt(f));
            else
                pendingForce_ += f;
            break;
        }
        case ForceMode::Impulse:
            // Going through the accessors lets repeated impulses add up even before a body exists;
            // 10 on a mass of 2 adds 5 to the velocity.
            setVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
    if (body_) body_->activate(true);
}

void RigidBody::addExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const glm::vec3 centre = transform().position();
    const float distance = glm::length(centre - position);
    if (radius > 0.0f && distance > radius) return;
    // The push comes from below the blast by the upward modifier, so what it throws also rises.
    glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = centre - from;
    // At the push origin there is no direction, and normalizing a zero vector would give NaN, so
    // push straight up.
    if (glm::dot(dir, dir) < 1e-12f) dir = glm::vec3(0.0f, 1.0f, 0.0f);
    // Falloff uses the distance to the real blast point, not the lowered one: 4 away in a radius
    // of 10 leaves 0.6 of the force. A radius of zero or less means full force at any distance.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    addForce(glm::normalize(dir) * (force * falloff), mode);
}

void RigidBody::AddForwardImpulse(float amount) {
    addForce(transform().forward() * amount, ForceMode::Impulse);
}

void RigidBody::describe(Describe<RigidBody>& d) {
    d.field("mass", &RigidBody::mass_)
        .field("drag", &RigidBody::drag_)
        .field("angularDrag", &RigidBody::angularDrag_)
        .field("friction", &RigidBody::friction_)
        .field("useGravity", &RigidBody::useGravity_)
        .field("isKinematic", &RigidBody::isKinematic_)
        .field("freezeRotation", &RigidBody::freezeRotation_)
        .field("canSleep", &RigidBody::canSleep_)
        .handler("AddForwardImpulse", &RigidBody::AddForwardImpulse);
}
DEFINE_COMPONENT(RigidBody)

}  // namespace engine
