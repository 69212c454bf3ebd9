#include "platform/fps/camera_control.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/fps/fps_player.h"
#include "platform/reflect/describe.h"

namespace engine {

void CameraControl::describe(Describe<CameraControl>& d) {
    d.field("playerObj", &CameraControl::playerObj)
        .field("bobAmount", &CameraControl::bobAmount)
        .field("bobRate", &CameraControl::bobRate);
}
DEFINE_COMPONENT(CameraControl)

CameraControl* CameraControl::main() {
    // Found by what it is, not by the name its object has in the scene: the first in the running
    // scene's order, active objects only.
    const World& world = engine::runtime().world();
    const Scene* scene = world.activeScene();
    if (!scene) return nullptr;
    for (ObjectId id : scene->roots())
        if (const SceneObject* root = world.object(id))
            if (CameraControl* c = root->getComponentInChildren<CameraControl>()) return c;
    return nullptr;
}

void CameraControl::started() {
    home_ = transform().localPosition();
}

void CameraControl::lateUpdate() {
    SceneObject* p = playerObj.get();
    const FPSPlayer* player = p ? p->getComponent<FPSPlayer>() : nullptr;
    if (!player) return;
    glm::vec3 v = player->velocity();
    v.y = 0.0f;
    const float speed = player->grounded() ? glm::length(v) : 0.0f;
    const float dt = runtime().clock().deltaTime();
    if (speed > 0.1f) {
        // At speed 5, rate 1.6 and a 0.02 s step, this adds 0.16 of a cycle, about 1 radian.
        phase_ += speed * bobRate * dt * 6.2831853f;
    } else {
        // Settle back to the middle of the bob rather than stop wherever it was.
        phase_ = std::fmod(phase_, 3.14159265f);
        // The phase stops at 0, where the sine is 0 and the camera rests at home_.
        phase_ = std::max(0.0f, phase_ - dt * 6.0f);
    }
    transform().setLocalPosition(home_ + glm::vec3(0.0f, std::sin(phase_) * bobAmount, 0.0f));
}

}  // namespace engine
