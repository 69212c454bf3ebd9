#pragma once
// An enemy's floating health bar, shown and turned towards the camera only while the camera is
// within 20 units.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace player {

class EnemyHealth : public engine::Component {
    COMPONENT(EnemyHealth)
public:
    int total_health = 0;
    engine::ObjectRef Healthbar;
    engine::ObjectRef Player;  // the object tagged "MainCamera", found when the component starts
    engine::Ref<engine::Image> health_bar;

    static constexpr float kShowWithin = 20.0f;

protected:
    void started() override;
    void update() override;
};

}  // namespace player
