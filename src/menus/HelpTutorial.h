#pragma once
// The help overlay: shown when its scene starts (the game frozen behind it) unless the player once
// chose never to see it again, and a small step-through demonstration that moves an object from
// waypoint to waypoint with the tween service on the A key.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace menus {

class HelpTutorial : public engine::Component {
    COMPONENT(HelpTutorial)
public:
    std::vector<engine::ObjectRef> waypoints;
    float m_speed = 1.0f;
    engine::ObjectRef player1;
    int i = 0;
    bool moving = false;
    engine::ObjectRef Help_dialog;

    void Exit_btn();
    void NverShow();

protected:
    void started() override;
    void update() override;
};

}  // namespace menus
