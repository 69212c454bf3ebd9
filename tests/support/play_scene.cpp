/*
 * Prepares the game's real scenes for a test and gives it ways to act on them. Level counters and
 * flags are static and outlive each engine, so they are reset before a scene is loaded; ad
 * requests are counted by a component added afterwards to the loaded world.
 */
#include "support/play_scene.h"

#include "level/DisplayTimer.h"
#include "level/InGamelevleGreen.h"
#include "level/Level1.h"
#include "level/SpawnerList.h"
#include "level/TriggerHostage.h"
#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/reflect/describe.h"

namespace test {

void AdRecorder::describe(engine::Describe<AdRecorder>& d) {
    d.handler("PellarKorvShow", &AdRecorder::PellarKorvShow)
        .handler("KorvJust", &AdRecorder::KorvJust);
}
DEFINE_COMPONENT(AdRecorder)

void resetProcessWideState() {
    level::InGamelevleGreen::totalEnemies = 0;
    level::InGamelevleGreen::isGameStopped = false;
    level::Level1::totalEnimiesLenght = 0;
    level::Level1::SpawnCount = 0;
    level::SpawnerList::amountThings = 0;
    engine::EnemyBehaviour::death_counter = 0;
    level::DisplayTimer::minutes = 0.0f;
    level::DisplayTimer::seconds = 0.0f;
    level::DisplayTimer::isGameOver = false;
    level::TriggerHostage::isPicked = false;
    level::TriggerHostage::isPicked_hos = false;
}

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
