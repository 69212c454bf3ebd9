#pragma once
// Aim assist for the thumbs and the sticks: the look slows while the crosshair passes over a
// living enemy in view, so a drag or a stick that sweeps across it stops on it more easily. The
// mouse never gets it (a mouse aims precisely by itself), and the player turns it off with the
// look settings' `aimAssist` (look_settings.h).
//
// An enemy counts when it is on `enemyLayers`, can still be hurt, lies within the weapon in
// hand's range and near the crosshair: within `reach` metres of the line of sight at its
// distance. It must be seen: the ray a bullet of the weapon in hand would take towards it first
// meets the enemy, so a wall between gives no help. Over the enemy's middle the look turns at
// `strength` of its speed, rising smoothly to the full speed at `reach` from it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/fps/layers.h"

namespace engine {

class PlayerWeapons;

class AimAssist : public Component {
    COMPONENT(AimAssist)
public:
    Ref<PlayerWeapons> weapons;
    Layers enemyLayers = Layers::of({layer::kEnemies});
    float strength = 0.4f;  // the share of the look's speed left over an enemy's middle
    float reach = 1.2f;     // metres from an enemy's middle where the slowing ends

    // The share of the look's speed to turn at now, from `strength` to 1 (no help: 1).
    float friction() const;
};

}  // namespace engine
