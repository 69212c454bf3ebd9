#pragma once
// A hostage that has been found walks after the player along the navigation mesh, looking at the
// player, and stands idle once within 4 units.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace level {

class followPlayer : public engine::Component {
    COMPONENT(followPlayer)
public:
    std::string walk;  // clip names on the hostage's animation player
    std::string idle;
    engine::Ref<engine::NavMeshAgent> nav;

    static constexpr float kStandWithin = 4.0f;

protected:
    void update() override;

private:
    void play(const std::string& clip);
    engine::ObjectRef Player;  // found by the tag "Player"
};

}  // namespace level
