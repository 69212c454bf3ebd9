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

// The layers the game's scenes use, named once (scene files write the numbers; docs/enemy-ai.md
// has the table).
namespace layer {
constexpr int kDefault = 0;        // props, barrels, anything breakable
constexpr int kIgnoreRaycast = 2;  // left out of ray casts unless asked for
constexpr int kLevel = 8;          // the level's scenery: ground, walls, cover (the mesh's source)
constexpr int kPlayer = 11;        // the first-person player
constexpr int kEnemies = 13;       // hostile and passive characters, the first-person enemies
constexpr int kFriends = 14;       // the player's companions and pets
constexpr int kHostages = 15;
}  // namespace layer

}  // namespace engine
