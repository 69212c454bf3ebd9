#pragma once
// The enemy AI's shared state, a subsystem owned by the engine: the characters alive in the
// running scene (in the order they came, so every pass over them replays the same; and apart, the
// player's friends and its enemies, each side in that same order), the player they fight and its
// health, the hearing that noises reach (through a grid of where everyone stands, made at most
// once a frame), and where a new character may stand without overlapping another or a prop.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/combat/noise.h"
#include "platform/core/ref.h"
#include "platform/npc/player_health.h"

namespace engine {

class EnemyBehaviour;
class SceneObject;
class World;

class NpcWorld : public Hearing {
public:
    explicit NpcWorld(World& world) : world_(world) {}

    void add(EnemyBehaviour& npc);
    void remove(EnemyBehaviour& npc);
    // A member's behaviour kind changed: it changes sides.
    void regroup();
    const std::vector<EnemyBehaviour*>& members() const { return members_; }
    const std::vector<EnemyBehaviour*>& friendlies() const {
        return friendlies_;
    }  // Companion, Pet
    const std::vector<EnemyBehaviour*>& hostiles() const {
        return hostiles_;
    }  // Aggressive, Cautious

    // The object tagged "Player" in the running scene; looked up again once it is gone, at most
    // once a frame while there is none.
    SceneObject* player();
    // That player's health, looked up with it (null when it has none).
    PlayerHealth* playerHealth();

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
    void sortForHearing();

    World& world_;
    std::vector<EnemyBehaviour*> members_;
    std::vector<EnemyBehaviour*> friendlies_, hostiles_;
    ObjectRef player_;
    Ref<PlayerHealth> playerHealth_;
    uint64_t playerLookedUpFrame_ = UINT64_MAX;
    uint64_t noises_ = 0;

    // Who stands where, for hearing: members that can hear, sorted by cell of a grid over where
    // they stand (in arrival order within a cell), made again in the first noise of a frame or
    // after the members changed. Each keeps where it stood then, so a noise measures most of them
    // without a look at their objects.
    struct Listener {
        glm::vec3 at{0.0f};
        float hearing = 0.0f;
        EnemyBehaviour* npc = nullptr;
        const SceneObject* object = nullptr;
    };
    struct HearingGrid {
        glm::vec2 origin{0.0f};
        float cell = 8.0f;
        int columns = 0, rows = 0;
        float keenest = 0.0f;         // the largest hearing among them
        std::vector<uint32_t> start;  // per cell, where its members begin in `listeners`
        std::vector<Listener> listeners, unsorted;
        std::vector<uint32_t> cellOf;  // scratch
        uint64_t frame = UINT64_MAX;
        bool stale = true;
    } grid_;
};

}  // namespace engine
