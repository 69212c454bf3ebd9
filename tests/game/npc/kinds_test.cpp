// The behaviour kinds a player tells apart beyond attack and peace: the Cautious one that keeps
// its distance behind cover, and the player's friends who fight for it.
#include <gtest/gtest.h>

#include "support/npc_arena.h"

namespace {

using engine::EnemyBehaviour;
using engine::Key;
using engine::NpcState;

class Kinds : public test::NpcArena {};

TEST_F(Kinds, ACautiousEnemyBacksOffWhenRushedAndHidesBehindCoverBetweenBursts) {
    // The scout looks down the arena at the player; CrateB stands near it.
    build({{"scout", "Scout", {8, 0, -3}, -90.0f, {{"hunter", false}}}}, {-10, 0, -3}, 90.0f);
    EnemyBehaviour& scout = npc("Scout");
    bool tookCover = false, hiddenInCover = false;
    for (int i = 0; i < 60; ++i) {
        t.seconds(0.25);
        if (scout.state() == NpcState::Cover) {
            tookCover = true;
            hiddenInCover = hiddenInCover || (!scout.seesTarget() && i > 0);
        }
    }
    EXPECT_TRUE(tookCover) << "between bursts it goes to cover";
    EXPECT_TRUE(hiddenInCover) << "where the player is out of its sight";
    EXPECT_GT(scout.shotsFired(), 0) << "it leans out and fires";

    // The player rushes it: it gives ground instead of standing.
    const float before = distanceToPlayer("Scout");
    hold(Key::W, true);
    float nearest = before;
    for (int i = 0; i < 16; ++i) {
        t.seconds(0.25);
        nearest = std::min(nearest, distanceToPlayer("Scout"));
    }
    hold(Key::W, false);
    EXPECT_GT(nearest, scout.keepDistance * 0.5f)
        << "rushed from " << before << ", it backed off (nearest " << nearest << ")";
}

TEST_F(Kinds, ACautiousEnemysTuningFromTheSceneChangesHowLongItStandsAndFires) {
    // The same scout as above, told to stand and fire a minute between hides: in 15 s it never
    // goes to cover, and it keeps firing.
    build({{"scout",
            "Scout",
            {8, 0, -3},
            -90.0f,
            {{"hunter", false}, {"tuning", {{"cautious", {{"peekSeconds", 60}}}}}}}},
          {-10, 0, -3}, 90.0f);
    EnemyBehaviour& scout = npc("Scout");
    EXPECT_EQ(scout.tuning.cautious.peekSeconds, 60.0f);
    EXPECT_EQ(scout.tuning.cautious.coverSecondsLow, engine::CautiousTuning{}.coverSecondsLow)
        << "the rest of its tuning is the game's";
    bool tookCover = false;
    for (int i = 0; i < 60; ++i) {
        t.seconds(0.25);
        tookCover = tookCover || scout.state() == NpcState::Cover;
    }
    EXPECT_FALSE(tookCover) << "it stands and fires for its minute";
    EXPECT_GT(scout.shotsFired(), 2);
}

TEST_F(Kinds, ACompanionFollowsThePlayerAndShootsHostilesButNeverThePlayer) {
    build({{"companion", "Friend", {-12, 0, -2}, 0.0f},
           {"soldier",
            "Soldier",
            {-10, 0, 22},
            180.0f,
            {{"hunter", false}, {"sightRange", 5}, {"hearing", 0}}}});
    EnemyBehaviour& friendNpc = npc("Friend");
    // The player walks north; the companion keeps up.
    hold(Key::W, true);
    t.seconds(2.0);
    hold(Key::W, false);
    t.seconds(2.0);
    EXPECT_LE(distanceToPlayer("Friend"), friendNpc.followDistance + 1.5f)
        << "it followed the player";
    // The soldier (short-sighted) stands in the companion's view: the companion kills it.
    t.seconds(15.0);
    EXPECT_EQ(t->world().findPath("Soldier"), nullptr) << "the companion shot the hostile soldier";
    EXPECT_EQ(EnemyBehaviour::death_counter, 1);
    EXPECT_EQ(health().currentHealth, 130) << "the player was never hurt, and the kill healed it";
}

TEST_F(Kinds, APetStaysAtThePlayersHeelAndBitesHostilesInReach) {
    build({{"dog", "Dog", {-11, 0, -1}, 0.0f}});
    hold(Key::D, true);
    t.seconds(2.0);
    hold(Key::D, false);
    t.seconds(1.5);
    EXPECT_LE(distanceToPlayer("Dog"), npc("Dog").followDistance + 1.0f)
        << "it kept at the player's heel";

    // A blind zombie in the dog's view: the dog goes for it.
    build({{"dog", "Dog", {-11, 0, -1}, 0.0f},
           {"zombie",
            "Zombie",
            {-10, 0, 9},
            180.0f,
            {{"hunter", false}, {"sightRange", 0}, {"closeAwareness", 0}, {"hearing", 0}}}});
    const engine::Ref<EnemyBehaviour> zombie(&npc("Zombie"));
    const engine::Ref<EnemyBehaviour> dog(&npc("Dog"));
    t.seconds(15.0);
    EXPECT_TRUE(!zombie || zombie->isDead()) << "the dog bit it to death";
    EXPECT_EQ(EnemyBehaviour::death_counter, 1);
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->shotsFired(), 0) << "a pet bites, it does not shoot";
    EXPECT_EQ(health().currentHealth, 130);
}

}  // namespace
