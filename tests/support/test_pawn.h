#pragma once
// A stand-in player for enemy tests: walks on its capsule mover by the "Horizontal" and "Vertical"
// axes (W A S D), turns by "Mouse X", and fires a hit-scan along its view while "Fire1" is held:
// a hit goes to the damage receiver it strikes, and every shot is a noise.
#include "platform/core/component.h"

namespace test {

class TestPawn : public engine::Component {
    COMPONENT(TestPawn)
public:
    float speed = 4.0f;
    float turnRate = 90.0f;  // degrees per second at full "Mouse X"
    int damage = 25;
    float fireInterval = 0.25f;
    float noiseRadius = 30.0f;
    int shotMask = -5;  // every layer but "ignore ray casts"
    int shots = 0;
    int hits = 0;

protected:
    void update() override;

private:
    float cooldown_ = 0.0f;
};

}  // namespace test
