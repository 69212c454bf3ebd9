#pragma once
// Automatic fire: while this component's object is shown, the weapon in hand fires by itself
// whenever the crosshair is on a living enemy within its reach: the ray along the view, on the
// weapon's hit layers and as long as its range (a melee weapon's reach), first meets an object on
// `enemyLayers` that can still be hurt. Grenades are never thrown by it.
#include "platform/core/component.h"
#include "platform/fps/layers.h"

namespace engine {

class PlayerWeapons;

class AutoFire : public Component {
    COMPONENT(AutoFire)
public:
    Layers enemyLayers = Layers::of({layer::kEnemies});

    bool onTarget(const PlayerWeapons& weapons) const;
};

}  // namespace engine
