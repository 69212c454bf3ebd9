#pragma once
// Values that physics hands to components and queries: contact and trigger reports, ray hits,
// force modes and layer masks.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class SceneObject;

// What a trigger enter / exit or contact stay reports about the other side.
struct TriggerEvent {
    Collider* other = nullptr;  // the other object's collider
    SceneObject* otherObject = nullptr;
    std::string_view tag;      // the other object's tag
    int layer = 0;             // the other object's layer
    Collider* self = nullptr;  // the collider of the receiving object that touched
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;  // null when the body is a character mover
    SceneObject* object = nullptr;
};

enum class ForceMode {
    Force,           // continuous, mass-dependent: applied over the next physics step
    Acceleration,    // continuous, ignores mass
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, ignores mass
};

// One bit per layer 0..31.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
// Every layer but 2 ("ignore ray casts"), as ray casts use when no mask is given.
constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);
constexpr int kLayerCount = 32;

}  // namespace engine
