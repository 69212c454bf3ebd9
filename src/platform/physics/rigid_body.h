#pragma once
// A body moved by physics: mass, gravity, drag, frozen rotation, forces and impulses. It takes its
// shape from the colliders on the same object.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

class btRigidBody;

namespace engine {

class RigidBody : public Component {
    COMPONENT(RigidBody)
public:
    float mass = 1.0f;
    float drag = 0.0f;  // share of the linear speed lost per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved by its transform, pushes others, feels nothing
    bool freezeRotation = false;
    bool canSleep = true;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& v);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, falling off linearly to nothing at `radius`; the push comes
    // from `upwardsModifier` below the centre, which lifts what it throws.
    void addExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Handlers for scene wiring: a push along the object's forward axis.
    void AddForwardImpulse(float amount);

    // The Bullet body while the object is in the physics world; null otherwise.
    btRigidBody* body() const { return body_; }

protected:
    void onEnabled() override;
    void onDisabled() override;
    void fieldsApplied() override;

private:
    friend class PhysicsWorld;
    btRigidBody* body_ = nullptr;
    // Values set before the body exists (a velocity set on the first frame) land when it is made.
    glm::vec3 pendingVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
};

}  // namespace engine
