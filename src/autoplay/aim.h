#pragma once
// Aiming as a player's hand does it: the bot moves the mouse, and the first-person look turns the
// view with its own smoothing, exactly as it does for a person. The hand knows where it has
// pointed the look (not where the view has got to yet): the look closes a fixed share of the way
// each frame, so that point follows from how far the view moved in the last frame.
#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace engine {
class MouseLook;
}

namespace autoplay {

// Yaw and pitch in degrees as the look keeps them: yaw turns right, pitch above 0 looks down.
struct Angles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The direction's yaw and pitch (+Z ahead, +X to the right, +Y up).
Angles anglesOf(const glm::vec3& direction);
// The shortest signed turn from `from` to `to`, in -180 to 180 degrees.
float turnBetween(float from, float to);

class Aim {
public:
    // Reads the look after a frame: where it shows and, from how far it moved, where it is
    // heading. `share` is the share of the way the look closed in that frame (0 when its clock
    // stood still).
    void observe(const engine::MouseLook& look, float share);
    // The mouse motion (look-axis units) that points the look at `want`, turning no faster than
    // `maxTurn` degrees in this frame.
    glm::vec2 towards(const engine::MouseLook& look, Angles want, float maxTurn);
    // Where the hand has pointed the look.
    Angles pointed() const { return pointed_; }
    void forget() { known_ = false; }

private:
    engine::ComponentId look_;
    bool known_ = false;
    Angles shown_;
    Angles pointed_;
};

// The share of the way the look closes in a frame of `dt` game seconds: the look's own rule (the
// smoothing setting is the share per frame at 60 frames a second).
float lookShare(float smoothSpeed, float dt);

}  // namespace autoplay
