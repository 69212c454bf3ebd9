#pragma once
// The character screen's way into play: Play loads the map family chosen on the front menu
// ("Dry" for the desert, else "snow green") through the loading routine, as the weapon shop's
// START does.
#include "platform/core/component.h"

namespace characters {

class ChosenMapLoader : public engine::Component {
    COMPONENT(ChosenMapLoader)
public:
    void Play();
};

}  // namespace characters
