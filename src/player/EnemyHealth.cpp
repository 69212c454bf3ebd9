#include "player/EnemyHealth.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace player {

void EnemyHealth::describe(engine::Describe<EnemyHealth>& d) {
    d.field("total_health", &EnemyHealth::total_health)
        .field("Healthbar", &EnemyHealth::Healthbar)
        .field("Player", &EnemyHealth::Player)
        .field("health_bar", &EnemyHealth::health_bar);
}
DEFINE_COMPONENT(EnemyHealth)

void EnemyHealth::started() {
    Player = runtime().world().findWithTag("MainCamera");
}

void EnemyHealth::update() {
    engine::SceneObject* camera = Player.get();
    engine::SceneObject* bar = Healthbar.get();
    if (!camera || !bar) return;
    const glm::vec3 eye = camera->transform().position();
    if (glm::distance(eye, transform().position()) <= kShowWithin) {
        bar->transform().lookAt(eye);
        bar->setActive(true);
    } else {
        bar->setActive(false);
    }
}

}  // namespace player
