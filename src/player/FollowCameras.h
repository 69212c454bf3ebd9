#pragma once
// Two followers. MyCamera orbits behind a character: a horizontal swipe ("Mouse X") turns the
// character, and the camera keeps the offset it had at start behind the character's yaw, looking
// at it. ConstantDistance keeps its object at a fixed distance from a target in one world
// direction, whatever the target's rotation.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace player {

class MyCamera : public engine::Component {
    COMPONENT(MyCamera)
public:
    engine::ObjectRef target;
    float rotateSpeed = 5.0f;
    glm::vec3 offset{0.0f};

protected:
    void started() override;
    void lateUpdate() override;
};

class ConstantDistance : public engine::Component {
    COMPONENT(ConstantDistance)
public:
    engine::ObjectRef Target;
    float Distance = 10.0f;
    engine::ObjectRef FlareEmitter;
    glm::vec3 initialDirection{0.0f};
    glm::vec3 worldPosition{0.0f};
    glm::vec3 localDirection{0.0f};
    glm::vec3 localPosition{0.0f};
    glm::quat lastRotation{0.0f, 0.0f, 0.0f, 0.0f};  // all zero, so the first frame recomputes

protected:
    void started() override;
    void update() override;

private:
    void recomputeLocals(const engine::Transform& target);
    void place(const engine::Transform& target);
};

}  // namespace player
