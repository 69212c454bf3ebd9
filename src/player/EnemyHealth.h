#pragma once
// An enemy's floating health bar, shown and turned towards the camera only while the camera is
// within 20 units.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace player {

class EnemyHealth : public engine::Component {
    COMPONENT(EnemyHealth)
public:
    int total_health = 0;
    engine::ObjectRef Healthbar;
    // The object tagged "MainCamera", found when the component starts: the scene's bars share one
    // look-up, made again only once that camera is gone.
    engine::ObjectRef Player;
    engine::Ref<engine::Image> health_bar;

    static constexpr float kShowWithin = 20.0f;

protected:
    void started() override;
    void update() override;

private:
    // Where the camera and this object stood, and the bar's own placement under it, when the bar
    // was last turned: while none of them has moved the bar already faces the camera, so a crowd
    // standing in a fight is not turned again every frame. Kept only for a bar that is a child of
    // this object at the root of its scene (anything above or between could move it unseen).
    struct Turned {
        const engine::SceneObject* bar = nullptr;
        glm::vec3 eye{0.0f}, at{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 barPosition{0.0f};
        glm::quat barRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const Turned&) const = default;
    } turned_;
};

}  // namespace player
