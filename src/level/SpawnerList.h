#pragma once
// A second spawner: while the process-wide amountThings is above 0, each frame copies the Bone
// template at a spawn transform picked at random (repeats allowed) and counts down by one.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace level {

class SpawnerList : public engine::Component {
    COMPONENT(SpawnerList)
public:
    static int amountThings;  // nothing in the game raises it from 0

    std::vector<engine::ObjectRef> spawns;
    engine::ObjectRef Bone;

protected:
    void update() override;
};

}  // namespace level
