// Waves in the real play scenes: every enemy appears on the navigation mesh, clear of props and of
// every other character, even where two spawns share a point; and on every map, enemies that
// spawn out of the player's view walk into the fight.
#include <map>

#include <gtest/gtest.h>

#include "level/Level1.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/physics/collider.h"
#include "support/play_scene.h"

namespace {

class Waves : public test::PlayScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(Waves, EnemiesAppearOnTheMeshApartFromEachOtherAndFromProps) {
    engine::Log::setEcho(false);
    load(GetParam());
    t.frames(1);
    // A player who outlasts the wave: a game over would freeze the spawns.
    t->world().findWithTag("Player")->getComponent<engine::PlayerHealth>()->currentHealth = 100000;
    engine::NavMesh* mesh = engine::Navigation::meshOf(*t->world().activeScene());
    ASSERT_NE(mesh, nullptr) << "the scene has a navigation mesh";
    std::map<uint32_t, glm::vec3> seen;  // by object index: where it appeared
    for (int frame = 0; frame < 60 * 16; ++frame) {
        t.frames(1);
        const auto enemies = t->world().findAllWithTag("Enemy");
        for (engine::SceneObject* e : enemies) {
            if (seen.count(e->id().index)) continue;
            const glm::vec3 at = e->transform().position();
            seen[e->id().index] = at;
            SCOPED_TRACE(e->name() + " appearing in frame " + std::to_string(frame));
            engine::NavPolyId ref{};
            glm::vec3 on;
            ASSERT_TRUE(mesh->nearest(at, ref, on, {0.1f, 1.0f, 0.1f})) << "on the navigation mesh";
            for (engine::Collider* c : t->physics().overlapSphere(at + glm::vec3(0, 1, 0), 0.4f))
                EXPECT_EQ(c->object().root(), e) << "inside " << c->object().path();
            for (engine::SceneObject* other : enemies) {
                if (other == e) continue;
                const glm::vec3 d = other->transform().position() - at;
                EXPECT_GE(glm::length(glm::vec2(d.x, d.z)), 0.8f) << "inside " << other->name();
            }
        }
    }
    EXPECT_EQ(seen.size(), 6u) << "the first wave's count is kept";
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, Waves,
                         ::testing::Values("Dry", "snow green", "Hostage Rescue", "Zombies",
                                           "Building", "Jungle", "City"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::erase(n, ' ');
                             return n;
                         });

class Hunters : public test::PlayScene, public ::testing::WithParamInterface<const char*> {};

// On every map: on BUILDING the first comes down from the roof, on CITY from the far street.
TEST_P(Hunters, EnemiesThatSpawnOutOfViewWalkIntoTheFight) {
    engine::Log::setEcho(false);
    level::Level1::totalEnimiesLenght = 2;  // a level of Heavies, who close in
    load(GetParam());
    t.seconds(5.1);  // the first enemy appears at 5 s, far from the player
    auto enemies = t->world().findAllWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 1u);
    engine::SceneObject* player = t->world().findWithTag("Player");
    auto apart = [&] {
        return glm::distance(enemies[0]->transform().position(), player->transform().position());
    };
    const float start = apart();
    EXPECT_FALSE(enemies[0]->getComponent<engine::EnemyBehaviour>()->seesTarget());
    t.seconds(8.0);
    EXPECT_LT(apart(), start - 5.0f) << "it came towards the player";
    EXPECT_LT(player->getComponent<engine::PlayerHealth>()->currentHealth, 100) << "and fought";
}

INSTANTIATE_TEST_SUITE_P(Maps, Hunters, ::testing::Values("Dry", "Building", "Jungle", "City"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
