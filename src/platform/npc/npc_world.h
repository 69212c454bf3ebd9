#pragma once
// The enemy AI's shared state, a subsystem owned by the engine: the characters alive in the
// running scene (in the order they came, so every pass over them replays the same), the player
// they fight, the hearing that noises reach, and where a new character may stand without
// overlapping another or a prop.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/combat/noise.h"
#include "platform/core/ref.h"

namespace engine {

class EnemyBehaviour;
class SceneObject;
class World;

class NpcWorld : public Hearing {
public:
    explicit NpcWorld(World& world) : world_(world) {}

    void add(EnemyBehaviour& npc);
    void remove(EnemyBehaviour& npc);
    const std::vector<EnemyBehaviour*>& members() const { return members_; }

    // The object tagged "Player" in the running scene; looked up again once it is gone, at most
    // once a frame while there is none.
    SceneObject* player();

    // Every living character within the noise's radius (times its hearing) is told; what it does
    // with it must not add or remove characters.
    void hear(const Noise& noise) override;

    // Where a character of this radius that should stand at `wanted` can stand: the nearest point
    // of the navigation mesh, moved out of other characters and props when one is there already.
    // `who` is left out of the checks. Without a navigation mesh the wanted point is kept.
    glm::vec3 freePlace(const SceneObject& who, const glm::vec3& wanted, float radius);

    uint64_t noisesHeard() const { return noises_; }

private:
    bool occupied(const SceneObject& who, const glm::vec3& at, float radius);

    World& world_;
    std::vector<EnemyBehaviour*> members_;
    ObjectRef player_;
    uint64_t playerLookedUpFrame_ = UINT64_MAX;
    uint64_t noises_ = 0;
};

}  // namespace engine
