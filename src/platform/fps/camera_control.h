#pragma once
// The first-person camera's own motion: it knows its player object (so others find the player's
// parts through the main camera) and bobs with the player's steps.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class CameraControl : public Component {
    COMPONENT(CameraControl)
public:
    ObjectRef playerObj;
    float bobAmount = 0.04f;  // metres up and down at walking speed
    float bobRate = 1.6f;     // bobs per metre walked

    // The camera-control component of the running scene (the first-person camera), if there is one.
    static CameraControl* main();

protected:
    void started() override;
    void lateUpdate() override;

private:
    glm::vec3 home_{0.0f};
    float phase_ = 0.0f;
};

}  // namespace engine
