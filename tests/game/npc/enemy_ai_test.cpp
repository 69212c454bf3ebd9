// Fights in the arena, played through the stand-in player's input and the clock only: what each
// behaviour kind does to the player, what an enemy can see and hear, and how it dies.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/npc/npc_world.h"
#include "platform/store/pref_store.h"
#include "support/npc_arena.h"

namespace {

using engine::EnemyBehaviour;
using engine::Key;
using engine::NpcState;
using test::Placement;

// Senses off: it stands where it was put until something hurts it.
const nlohmann::json kBlind = {
    {"sightRange", 0}, {"hearing", 0}, {"closeAwareness", 0}, {"hunter", false}};

class Fight : public test::NpcArena {};

TEST_F(Fight, AnAggressiveEnemyThatSeesThePlayerClosesInAndShootsItDown) {
    build({{"soldier", "Soldier", {-10, 0, 20}, 180.0f, {{"hunter", false}}}});
    EnemyBehaviour& soldier = npc("Soldier");
    int deaths = 0;
    health().onDeath.addListener([&](const engine::Arg&) { ++deaths; });
    const float start = distanceToPlayer("Soldier");
    int last = health().currentHealth;
    double seconds = 0.0;
    while (health().currentHealth > 0 && seconds < 90.0) {
        t.seconds(0.5);
        seconds += 0.5;
        EXPECT_LE(health().currentHealth, last)
            << "the player's health only goes down in a fight with no kills";
        last = health().currentHealth;
    }
    EXPECT_LE(health().currentHealth, 0)
        << "after " << seconds << " s the soldier has not taken the player down";
    EXPECT_EQ(deaths, 1) << "the death event fires once, when the health first reaches 0";
    EXPECT_LT(distanceToPlayer("Soldier"), start - 8.0f) << "it closed in from " << start;
    EXPECT_LE(distanceToPlayer("Soldier"), soldier.engageDistance + 1.0f);
    EXPECT_GT(soldier.shotsFired(), 100 / soldier.attackDamage) << "some shots miss";

    // A dead player is no target: the shooting stops.
    const int shots = soldier.shotsFired();
    t.seconds(3.0);
    EXPECT_EQ(soldier.shotsFired(), shots);
}

TEST_F(Fight, APassiveCharacterNeverHurtsThePlayerAndRunsFromGunfire) {
    build({{"civilian", "Civilian", {-6, 0, 5}, 180.0f}});  // beside the line of fire
    EnemyBehaviour& civilian = npc("Civilian");
    bool fled = false;
    for (int i = 0; i < 40; ++i) {  // 20 s: firing, walking up to it, turning round
        fire(i % 4 == 0);
        hold(Key::W, i % 8 < 4);
        t.seconds(0.5);
        fled = fled || civilian.state() == NpcState::Flee;
    }
    fire(false);
    hold(Key::W, false);
    EXPECT_EQ(health().currentHealth, 100);
    EXPECT_EQ(civilian.shotsFired(), 0);
    EXPECT_TRUE(fled) << "gunfire close by makes it run";
    EXPECT_GT(distanceToPlayer("Civilian"), 6.0f) << "it ran away from the player";
}

// The player behind the wall (x = 0, z from 2 to 18), the enemy on the other side looking at it.
class BehindTheWall : public test::NpcArena, public ::testing::WithParamInterface<const char*> {};

TEST_P(BehindTheWall, TheEnemyDoesNotSeeThePlayerUntilThePlayerStepsIntoViewOrFires) {
    build({{"soldier", "Soldier", {6, 0, 4}, -90.0f, {{"hunter", false}}}}, {-6, 0, 8});
    EnemyBehaviour& soldier = npc("Soldier");
    const glm::vec3 start = t.at("Soldier").transform().position();
    for (int i = 0; i < 10; ++i) {
        t.seconds(0.5);
        ASSERT_FALSE(soldier.seesTarget())
            << "it saw through the wall after " << (i + 1) * 0.5 << " s";
        ASSERT_FALSE(soldier.remembers());
    }
    EXPECT_LT(glm::distance(t.at("Soldier").transform().position(), start), 0.3f)
        << "it had no reason to move";
    EXPECT_EQ(health().currentHealth, 100);

    const std::string how = GetParam();
    if (how == "steps into view") {
        hold(Key::S, true);  // south past the wall's end, into the soldier's cone
        t.seconds(3.0);
        hold(Key::S, false);
    } else {
        fire(true);  // straight along +Z, away from the soldier: only the noise reaches it
        t.seconds(0.3);
        fire(false);
        t.frames(2);
        EXPECT_TRUE(soldier.remembers()) << "the shot was heard";
        EXPECT_FALSE(soldier.seesTarget());
    }
    bool saw = false;
    for (int i = 0; i < 40 && !saw; ++i) {
        t.seconds(0.25);
        saw = soldier.seesTarget();
    }
    EXPECT_TRUE(saw) << "once the player " << how << ", the soldier finds it";
    t.seconds(6.0);
    EXPECT_LT(health().currentHealth, 100) << "and it attacks";
}

INSTANTIATE_TEST_SUITE_P(Player, BehindTheWall, ::testing::Values("steps into view", "fires"),
                         [](const auto& info) {
                             return std::string(info.param[0] == 's' ? "StepsIntoView" : "Fires");
                         });

// A hit is a float from anywhere (a blast's sum, a weapon's field): the whole hit points it takes
// and the push it gives are taken within the int range, so a dead enemy hit again stays dead.
TEST_F(Fight, HitsBeyondAnyIntKillOnceAndLeaveTheHealthBelowZero) {
    const struct {
        const char* name;
        float amount, force;
    } cases[] = {
        {"the largest float", 3.4e38f, 3.4e38f},
        {"an infinite hit", INFINITY, -INFINITY},
        {"past an int", 3e9f, -3e9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({{"soldier", "Soldier", {-10, 0, 8}, 180.0f, kBlind}});
        EnemyBehaviour& soldier = npc("Soldier");
        const int deaths = EnemyBehaviour::death_counter;
        engine::Hit hit;
        hit.amount = c.amount;
        hit.force = c.force;
        for (int i = 0; i < 2; ++i) static_cast<engine::DamageReceiver&>(soldier).takeDamage(hit);
        EXPECT_TRUE(soldier.isDead());
        EXPECT_LT(soldier.health, 0) << "a second hit on the dead must not wrap round";
        EXPECT_EQ(EnemyBehaviour::death_counter, deaths + 1);
    }
    build({{"soldier", "Soldier", {-10, 0, 8}, 180.0f, kBlind}});
    engine::Hit nothing;
    nothing.amount = NAN;
    const int before = npc("Soldier").health;
    static_cast<engine::DamageReceiver&>(npc("Soldier")).takeDamage(nothing);
    EXPECT_EQ(npc("Soldier").health, before) << "a hit of no number is no hit";
}

TEST_F(Fight, AKillCountsOncePaysOnceAndTheBodyFallsAndStays) {
    build({{"soldier", "Soldier", {-10, 0, 8}, 180.0f, kBlind}});
    t->prefs().setInt("coins", 5);
    EnemyBehaviour& soldier = npc("Soldier");
    fire(true);  // 25 a shot, 4 a second: 100 health goes in one second
    int hurtEvents = 0;
    soldier.onHurt.addListener([&](const engine::Arg&) { ++hurtEvents; });
    t.seconds(1.2);
    fire(false);
    ASSERT_TRUE(soldier.isDead());
    EXPECT_EQ(EnemyBehaviour::death_counter, 1);
    EXPECT_EQ(t->prefs().getInt("coins"), 35);
    EXPECT_EQ(health().currentHealth, 130) << "a kill heals past full";
    EXPECT_EQ(hurtEvents, 4);
    EXPECT_FALSE(t.at("Soldier/HealthBar/Bar").activeSelf()) << "its health bar is hidden";

    // Hits after death change nothing: no second count, no second pay.
    soldier.ApplyDamage(50);
    EXPECT_EQ(EnemyBehaviour::death_counter, 1);
    EXPECT_EQ(t->prefs().getInt("coins"), 35);

    // It falls within a second and then lies still: no sliding, no turning.
    t.seconds(1.0);
    engine::SceneObject& body = t.at("Soldier");
    EXPECT_LT(std::abs(body.transform().up().y), 0.05f) << "it lies on the ground";
    const glm::vec3 lying = body.transform().position();
    const glm::quat pose = body.transform().rotation();
    t.seconds(1.5);
    EXPECT_EQ(body.transform().position(), lying);
    EXPECT_EQ(body.transform().rotation(), pose);
    EXPECT_EQ(t->npcs().members().size(), 0u) << "the dead are out of the fight";
    t.seconds(0.6);
    EXPECT_EQ(t->world().findPath("Soldier"), nullptr) << "the body is removed 3 s after the death";
}

}  // namespace

namespace {

// Who hears a noise: everyone within its radius times their hearing, wherever in the arena they
// stand, measured where they stand at the moment of the noise (also after a step across the edge
// of its reach since the frame's first noise, up to the 2 m a run covers in a frame); the deaf,
// the dead and the one who made it never.
struct Listener {
    const char* name;
    glm::vec3 at;
    float hearing;
    bool hears;
};

class Hearing : public test::NpcArena {};

TEST_F(Hearing, ANoiseReachesExactlyThoseWithinItsRadiusTimesTheirHearing) {
    const Listener listeners[] = {
        {"Near", {3, 0, -5}, 1.0f, true},        {"JustIn", {-9.9f, 0, 0}, 1.0f, true},
        {"JustOut", {10.1f, 0, 0}, 1.0f, false}, {"Far", {-25, 0, -25}, 1.0f, false},
        {"Deaf", {2, 0, 2}, 0.0f, false},        {"Keen", {0, 0, -19}, 2.0f, true},
        {"HalfDeaf", {-6, 0, -6}, 0.5f, false},  {"Dead", {4, 0, 4}, 1.0f, false},
        {"Maker", {1, 0, -1}, 1.0f, false},      {"WalksIn", {-10.5f, 0, -3}, 1.0f, true},
        {"WalksOut", {0, 0, 9.5f}, 1.0f, false},
    };
    std::vector<Placement> placed;
    for (const Listener& l : listeners)
        placed.push_back({"soldier",
                          l.name,
                          l.at,
                          0.0f,
                          {{"sightRange", 0},
                           {"closeAwareness", 0},
                           {"hunter", false},
                           {"hearing", l.hearing},
                           {"health", 1000}}});
    build(placed, {-20, 0, 20});
    t.frames(1);
    npc("Dead").ApplyDamage(5000);
    // A noise elsewhere first: whatever the hearing keeps of where everyone stands is made now.
    engine::makeNoise({{25, 0, 25}, 1.0f, nullptr, false});
    // Then, in the same frame, one steps into the reach of the noise to come and one out of it.
    t.at("WalksIn").transform().setPosition({-9.2f, 0, -3});
    t.at("WalksOut").transform().setPosition({0, 0, 10.8f});
    engine::makeNoise({{0, 0, 0}, 10.0f, &t.at("Maker"), false});
    for (const Listener& l : listeners)
        EXPECT_EQ(npc(l.name).remembers(), l.hears) << l.name << " at the noise's reach";
}

}  // namespace
