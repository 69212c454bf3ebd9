#pragma once
// The tween service: moves an object to a position at a speed along an easing curve and, on
// arrival, sends a completion message by handler name to a target object. A message nobody
// handles is ignored. Tweens run on game time unless told to ignore the time scale.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/easing.h"

namespace engine {

class SceneObject;

struct MoveToArgs {
    glm::vec3 position{0.0f};
    float speed = 1.0f;  // world units per second; the duration is distance / speed
    std::string easetype = "linear";
    ObjectRef oncompletetarget;
    std::string oncomplete;
    bool ignoreTimeScale = false;
};

class Tween {
public:
    // Starts the move; a move already running on the object is replaced. Returns false (with a
    // log line) for an unknown easing name or a speed that is not above 0.
    static bool moveTo(SceneObject& object, const MoveToArgs& args);
};

// The component that carries a running move; added by Tween::moveTo.
class MoveTween : public Component {
    COMPONENT(MoveTween)
public:
    glm::vec3 from{0.0f};
    MoveToArgs args;
    Ease curve = Ease::Linear;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool running = false;

protected:
    void update() override;
};

}  // namespace engine
