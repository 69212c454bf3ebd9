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
    // The body is built from these: a change through a setter rebuilds it at the next step.
    float mass() const { return mass_; }
    void setMass(float mass) { changeField(mass_, mass); }
    float drag() const { return drag_; }  // share of the linear speed lost per second
    void setDrag(float drag) { changeField(drag_, drag); }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { changeField(angularDrag_, drag); }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { changeField(useGravity_, use); }
    bool isKinematic() const {
        return isKinematic_;
    }  // moved by its transform, pushes others, feels nothing
    void setKinematic(bool kinematic) { changeField(isKinematic_, kinematic); }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze) { changeField(freezeRotation_, freeze); }
    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool can) { changeField(canSleep_, can); }
    float friction() const {
        return friction_;
    }  // multiplied with what it slides on (scenery has 0.5)
    void setFriction(float friction) { changeField(friction_, friction); }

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

    void fieldsApplied() override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float friction_ = 0.5f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool canSleep_ = true;
    btRigidBody* body_ = nullptr;
    // Values set before the body exists (a velocity set on the first frame) land when it is made.
    glm::vec3 pendingVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
};

}  // namespace engine
