// Saves during play stay off the frame: a fight in which every kill pays coins and saves makes the
// main thread wait for the disk not once, and the coins reach the file all the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/store/pref_store.h"
#include "support/play_scene.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {

TEST(SavesInPlay, AFightWithKillsCommitsNothingOnTheMainThread) {
    const fs::path dir = fs::temp_directory_path() / ("saves-in-play-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string store = (dir / "prefs.db").string();
    {
        test::resetProcessWideState();
        test::TestEngine t(std::string(GAME_SOURCE_DIR) + "/assets/scenes", store);
        t->scenes().readBuildList();
        t->scenes().loadNow("Dry");
        engine::PrefStore& prefs = t->prefs();
        const int before = prefs.getInt("coins");
        // Twenty seconds of play: the spawner's soldiers come two seconds apart and each is shot
        // down as soon as it stands, until the level is cleared.
        int kills = 0;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            t.frames(1);
            for (engine::SceneObject* e : t->world().findAllWithTag("Enemy"))
                if (auto* ai = e->getComponent<engine::EnemyBehaviour>(); ai && !ai->isDead()) {
                    ai->ApplyDamage(1000);
                    ++kills;
                }
        }
        ASSERT_GE(kills, 5) << "the fight had kills to save";
        const int earned = prefs.getInt("coins") - before;
        EXPECT_GT(earned, 0) << "the kills paid";
        EXPECT_EQ(prefs.commits().waitedFor, 0u)
            << "a save during play waited for the disk on the main thread";

        // The writer commits on its own: another reader sees the coins without a flush.
        int onDisk = -1;
        for (int i = 0; i < 500 && onDisk != before + earned; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            onDisk = engine::PrefStore(store).getInt("coins");
        }
        EXPECT_EQ(onDisk, before + earned);
        EXPECT_GE(prefs.commits().total, 1u);
        EXPECT_EQ(prefs.commits().waitedFor, 0u);
    }
    fs::remove_all(dir);
}

}  // namespace
