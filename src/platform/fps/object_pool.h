#pragma once
// The first-person layer's object pool: copies of a few templates (tracers, impact marks,
// explosion flashes, thrown grenades) made once when the pool starts and handed out again and
// again, so a long fight makes no new objects. Objects out of the pool are active wherever they
// were put; back in the pool they are hidden under the pool's own object.
//
// Slots are numbered from 1 (`slots[0]` is slot 1): a charge that remembers slot 0 is not pooled.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

struct PoolSlot {
    ObjectRef prefab;  // copied; usually an inactive object below the pool
    int count = 8;     // made when the pool starts
    static void describe(Describe<PoolSlot>& d);
};

class ObjectPool : public Component {
    COMPONENT(ObjectPool)
public:
    std::vector<PoolSlot> slots;

    // A free object of the slot, placed and shown, with no parent; when every one is out the
    // one handed out longest ago is taken back, so a slot never grows. Null for a slot that does
    // not exist or has no prefab.
    SceneObject* Spawn(int slot, const glm::vec3& position, const glm::quat& rotation);
    // The object goes back (hidden, under the pool) to be handed out again. An object that is no
    // copy of that slot is hidden and left where it is.
    void RecycleObject(int slot, SceneObject& object);
    // Hands the object back by itself after `seconds` of game time, unless it is handed out
    // again before.
    void RecycleAfter(int slot, SceneObject& object, float seconds);

    // Objects this pool has made since it started (copies that were destroyed are made again).
    int objectsMade() const { return made_; }

protected:
    void started() override;
    void update() override;

private:
    struct Live {
        std::vector<ObjectRef> objects;
        size_t next = 0;  // where the search for a free one starts
    };
    struct Timed {
        ObjectRef object;
        int slot;
        double due;
    };
    bool warm() const { return live_.size() == slots.size(); }
    void warmUp();
    SceneObject* make(int slot);
    void cancelTimer(const SceneObject& object);

    std::vector<Live> live_;
    std::vector<Timed> timed_;
    int made_ = 0;
};

}  // namespace engine
