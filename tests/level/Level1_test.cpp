// The spawner's choice of enemy kind across levels, including when the kind number falls to 0.
#include <gtest/gtest.h>

#include "level/InGamelevleGreen.h"
#include "level/Level1.h"
#include "platform/core/scene_object.h"
#include "platform/npc/player_health.h"
#include "support/play_scene.h"

namespace {

using level::Level1;

// Drives the "Dry" scene through several levels and reads back which kind of enemy came out.
class Spawner : public test::PlayScene {
protected:
    // Takes the last enemy that the tag search returns and gives "none" when there is none, so a
    // spawn that never came shows up as a wrong name rather than a crash.
    std::string firstEnemyName() {
        auto all = t->world().findAllWithTag("Enemy");
        return all.empty() ? std::string("none") : all.back()->name();
    }
    // Enemies fight now; a player who outlasts them keeps the level running for these checks.
    void outlast() {
        t->world().findWithTag("Player")->getComponent<engine::PlayerHealth>()->currentHealth =
            100000;
    }
    // An enemy comes out 5 seconds after the level begins, so the wait goes just past that.
    void nextLevelAndWaitForAnEnemy() {
        t.at("LevelController").getComponent<level::InGamelevleGreen>()->Next_LevelMode();
        t.seconds(5.1);
    }
};

TEST_F(Spawner, KindsStepDownTheListAndRestartAtItsEndWhenTheNumberFallsToZero) {
    load("Dry");  // kinds: Soldier, Heavy, Scout
    outlast();
    t.seconds(5.1);
    // The number counts places in the list from 1: 3 is the Scout, 2 the Heavy and 1 the Soldier.
    // Each new level takes one off.
    EXPECT_EQ(Level1::totalEnimiesLenght, 3) << "a fresh process starts at the end of the list";
    EXPECT_EQ(firstEnemyName(), "Scout");
    nextLevelAndWaitForAnEnemy();
    EXPECT_EQ(firstEnemyName(), "Heavy");
    nextLevelAndWaitForAnEnemy();
    EXPECT_EQ(firstEnemyName(), "Soldier");
    nextLevelAndWaitForAnEnemy();
    EXPECT_EQ(Level1::totalEnimiesLenght, 0)
        << "below 1 the kind falls back to the unwritten key (0), and the "
           "spawner only reads it";
    EXPECT_EQ(firstEnemyName(), "Scout")
        << "a kind number that names no kind spawns from the end of the list";
    nextLevelAndWaitForAnEnemy();
    // The number stays at 0 and does not go on to -1, so further levels keep spawning the Scout
    // until a play scene starts.
    EXPECT_EQ(Level1::totalEnimiesLenght, 0);
    EXPECT_EQ(firstEnemyName(), "Scout");
    load("Dry");
    t.frames(1);
    EXPECT_EQ(Level1::totalEnimiesLenght, 3)
        << "the next play scene's start rule sees the 0 and restarts the cycle";
}

TEST_F(Spawner, AKindNumberOfOneAtSceneStartIsReplacedByTheNumberOfKinds) {
    // Set before load(), because the start rule looks at the static as the scene begins. 1 is
    // replaced by 3, while 2 is the lowest value that is kept.
    Level1::totalEnimiesLenght = 1;
    load("Dry");
    t.frames(1);
    EXPECT_EQ(Level1::totalEnimiesLenght, 3);
    Level1::totalEnimiesLenght = 2;
    load("Dry");
    t.frames(1);
    EXPECT_EQ(Level1::totalEnimiesLenght, 2) << "a value above 1 is kept across scenes";
}

TEST_F(Spawner, ASpawnWhoseCounterWentNegativeWhileItWaitedUsesAValidPoint) {
    load("Dry");
    t.seconds(2.1);           // one spawn started, its enemy due at 5 s
    Level1::SpawnCount = -3;  // a refill with enemies left over from the last level
    // Together with the 2.1 seconds above this passes the 5 second mark, so the enemy comes out
    // while the counter is at -3. Used directly as an index, that would lie before the first spawn
    // point.
    t.seconds(3.1);
    auto all = t->world().findAllWithTag("Enemy");
    ASSERT_EQ(all.size(), 1u);
    const glm::vec3 at = all[0]->transform().position();
    const glm::vec3 point0 = t.at("SpawnPoints/Point0").transform().position();
    // Only x and z are compared, as the height on the navigation mesh may differ from that of the
    // point.
    EXPECT_LT(glm::length(glm::vec2(at.x - point0.x, at.z - point0.z)), 0.3f)
        << "the enemy comes out at the nearest real spawn point (on the navigation mesh there)";
}

}  // namespace
