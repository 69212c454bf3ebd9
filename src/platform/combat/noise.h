#pragma once
// What others can hear: a gunshot, a blast, a scream. Whatever makes a loud sound reports it
// here; the enemy AI (when the program has it) tells every listener within the radius.
//
//   engine::makeNoise({muzzle, 30.0f, &object()});
#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace engine {

class SceneObject;

struct Noise {
    glm::vec3 position{0.0f};
    float radius = 0.0f;            // heard this far away
    SceneObject* source = nullptr;  // who made it, when known
    bool explosion = false;
};

// The listener side, provided as a subsystem by whatever hears (the enemy-AI layer).
class Hearing {
public:
    virtual void hear(const Noise& noise) = 0;

protected:
    ~Hearing() = default;
};

inline void makeNoise(const Noise& noise) {
    if (!Runtime::exists()) return;
    if (Hearing* h = Runtime::current().find<Hearing>()) h->hear(noise);
}

}  // namespace engine
