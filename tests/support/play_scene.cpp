#include "support/play_scene.h"

#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"

namespace test {

PlayScene::PlayScene() {
    resetProcessWideState();
    t->scenes().readBuildList();
}

void PlayScene::load(const std::string& scene) {
    t->scenes().loadNow(scene);
}

AdRecorder& PlayScene::addAds() {
    // Beside the scene's own ad controller, when it has one: requests go to every component on
    // "adds" that takes them.
    engine::SceneObject* adds = t->world().find("adds");
    // Creates "adds" only when the world has none at this moment, so call this after load(). Each
    // call adds another recorder with its own zero counts.
    if (!adds) adds = &t->world().createObject("adds");
    return *adds->addComponent<AdRecorder>();
}

void PlayScene::killEnemies(int count) {
    for (engine::SceneObject* e : t->world().findAllWithTag("Enemy")) {
        // A negative count never reaches zero, so it hits every living enemy.
        if (count == 0) break;
        auto* ai = e->getComponent<engine::EnemyBehaviour>();
        // Dead enemies and tagged objects without the behaviour don't use up the count: with the
        // first of three dead, a count of 2 hits the other two.
        if (ai && !ai->isDead()) {
            ai->ApplyDamage(1000);
            --count;
        }
    }
}

}  // namespace test
