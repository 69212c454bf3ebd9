#pragma once
// The capsule-shaped character mover: moved only by Move(displacement), it collides with and
// slides along what it meets, steps up small ledges and knows whether it stands on ground. It
// is itself a kinematic body that others collide with and that triggers notice.
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace engine {

enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4
};

class CharacterBody : public Component {
    COMPONENT(CharacterBody)
public:
    // The capsule's shape: a change through a setter rebuilds the body at the next step.
    float radius() const { return radius_; }
    void setRadius(float radius) { changeField(radius_, radius); }
    float height() const { return height_; }  // end to end
    void setHeight(float height) { changeField(height_, height); }
    const glm::vec3& center() const {
        return center_;
    }  // the capsule's middle, in the object's space
    void setCenter(const glm::vec3& center) { changeField(center_, center); }
    // Read at every move, so they take effect at once.
    float stepOffset = 0.3f;   // ledges up to this high are stepped onto
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall
    float skinWidth = 0.02f;   // gap kept to what it touches
    int collideWith = -1;      // layer mask of what blocks it; -1 for every layer

    // Moves by `displacement` with collision; returns the CollisionFlags that happened.
    int Move(const glm::vec3& displacement);
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }

    void fieldsApplied() override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsWorld;
    size_t entryHint_ = static_cast<size_t>(-1);  // where its body was in the world's list
    float radius_ = 0.5f;
    float height_ = 2.0f;
    glm::vec3 center_{0.0f};
    bool grounded_ = false;
    int flags_ = kCollidedNone;
};

}  // namespace engine
