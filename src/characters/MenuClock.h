#pragma once
// Sets the game clock's time scale when its scene starts, as the menus do. The character screen
// is reached from a paused level (its MENU leaves the clock frozen), and its carousels slide, its
// chosen character spins and its strip glides on game time: frozen, a slide would never end.
#include "platform/core/component.h"

namespace characters {

class MenuClock : public engine::Component {
    COMPONENT(MenuClock)
public:
    float timeScale = 1.0f;

protected:
    void started() override;
};

}  // namespace characters
