#pragma once
// The crosshair: four short lines round the centre of the screen that move apart with the spread
// of the weapon in hand, hidden while aiming through sights and while a melee weapon or a grenade
// is in hand (no aim to show). Without `weapons` set it follows the player tagged "Player".
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AimZoom;
class PlayerWeapons;

class Crosshair : public Component {
    COMPONENT(Crosshair)
public:
    Ref<PlayerWeapons> weapons;
    Ref<AimZoom> zoom;
    std::vector<ObjectRef> lines;  // above, below, left, right of the centre
    ObjectRef dot;
    float gap = 8.0f;  // canvas units from the centre at no spread
    float gapPerDegree = 10.0f;

protected:
    void started() override;
    void lateUpdate() override;
};

}  // namespace engine
