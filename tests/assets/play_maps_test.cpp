// The maps as a player meets them, in every play scene that has the first-person player: the
// enemies' spawn points stand clear on the navigation mesh and lead to the player; the pickups
// lie where the player can walk up to them; a player who runs and jumps in every direction never
// leaves the map; and the mode scenes' own places (the hostages' walk through the rescue zone, the
// bomb sites) are where the modes need them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/fps/pickup.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/play_scene.h"

namespace {

using engine::SceneObject;

std::string testName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    std::erase(name, ' ');
    return name;
}

class PlayMap : public test::PlayScene, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        load(GetParam());
        t.frames(1);
        mesh = engine::Navigation::meshOf(*t->world().activeScene());
        ASSERT_NE(mesh, nullptr) << GetParam() << " has a navigation mesh";
        player = t->world().findWithTag("Player");
        ASSERT_NE(player, nullptr);
        start = player->transform().position();
    }
    // Where a character standing at `at` is on the mesh, when it is.
    bool onMesh(const glm::vec3& at, glm::vec3& on, float across = 0.3f) {
        engine::NavPolyId ref{};
        return mesh->nearest(at, ref, on, {across, 1.0f, across}) &&
               glm::distance(glm::vec2(on.x, on.z), glm::vec2(at.x, at.z)) <= across;
    }
    // A walk over the mesh from `from` that ends within `reach` of `to`.
    bool walks(const glm::vec3& from, const glm::vec3& to, float reach,
               std::vector<glm::vec3>* way = nullptr) {
        std::vector<glm::vec3> corners;
        if (!mesh->straightPath(from, to, corners) || corners.empty()) return false;
        if (way) *way = corners;
        const glm::vec3 end = corners.back();
        return glm::distance(glm::vec2(end.x, end.z), glm::vec2(to.x, to.z)) <= reach &&
               std::abs(end.y - to.y) <= 1.2f;
    }
    std::vector<SceneObject*> childrenOf(const std::string& path) { return t.at(path).children(); }

    engine::NavMesh* mesh = nullptr;
    SceneObject* player = nullptr;
    glm::vec3 start{0.0f};
};

class LevelMap : public PlayMap {};

TEST_P(LevelMap, SpawnPointsStandClearOnTheMeshAndLeadToThePlayer) {
    const std::vector<SceneObject*> points = childrenOf("SpawnPoints");
    ASSERT_GE(points.size(), 6u) << "the spawner places the first wave at six points";
    for (SceneObject* p : points) {
        SCOPED_TRACE(p->path());
        const glm::vec3 at = p->transform().position();
        glm::vec3 on;
        ASSERT_TRUE(onMesh(at, on)) << "on the navigation mesh";
        for (engine::Collider* c : t->physics().overlapSphere(at + glm::vec3(0, 1, 0), 0.45f))
            ADD_FAILURE() << "inside " << c->object().path();
        EXPECT_TRUE(walks(at, start, 1.0f)) << "no way from here to the player's start";
        EXPECT_GT(glm::distance(at, start), 12.0f) << "an enemy appears out of the player's face";
    }
}

TEST_P(LevelMap, PickupsOfBothKindsLieWhereThePlayerWalksUpToThem) {
    int ammo = 0, weapons = 0;
    for (SceneObject* o : t->world().findAllWithTag("Usable")) {
        SCOPED_TRACE(o->path());
        const auto* pickup = o->getComponent<engine::Pickup>();
        ASSERT_NE(pickup, nullptr) << "what is tagged Usable can be taken";
        (pickup->kind == engine::PickupKind::Ammo ? ammo : weapons) += 1;
        // The player reaches to 2.5 m: it must stand within about a metre and a half of it.
        EXPECT_TRUE(walks(start, o->transform().position(), 1.6f)) << "out of the player's reach";
    }
    EXPECT_GE(ammo, 1) << "an ammunition crate";
    EXPECT_GE(weapons, 1) << "a weapon on a stand";
}

// A player who keeps running (in 16 directions from the start, and 4 from each spawn point),
// turns a little every few seconds and jumps whenever it stops making way never falls out of the
// map: the lowest floor of any map is the jungle's river bed, 0.7 below the ground.
TEST_P(LevelMap, APlayerRunningAndJumpingEverywhereStaysOnTheMap) {
    auto* body = player->getComponent<engine::CharacterBody>();
    ASSERT_NE(body, nullptr);
    std::vector<std::pair<glm::vec3, int>> starts{{start, 16}};
    for (SceneObject* p : childrenOf("SpawnPoints"))
        starts.push_back({p->transform().position() + glm::vec3(0, 0.95f, 0), 4});
    engine::Random turns(3);
    constexpr float dt = 1.0f / 60.0f, run = 7.5f, jump = 5.5f, gravity = 20.0f;
    for (const auto& [from, directions] : starts)
        for (int d = 0; d < directions; ++d) {
            player->transform().setPosition(from);
            float heading = 6.2831853f * float(d) / float(directions);
            float vy = 0.0f, lowest = from.y;
            glm::vec3 last = from;
            for (int step = 0; step < 30 * 60; ++step) {
                if (step % 180 == 179) heading += glm::radians(float(turns.range(-40, 41)));
                const bool grounded = body->isGrounded();
                if (grounded && step % 20 == 0) {
                    const glm::vec3 now = player->transform().position();
                    const bool stuck = glm::distance(now, last) < 0.2f * run * 20 * dt;
                    last = now;
                    vy = stuck ? jump : -1.0f;
                } else if (!grounded) {
                    vy -= gravity * dt;
                }
                const glm::vec3 wish(std::sin(heading) * run, vy, std::cos(heading) * run);
                body->Move(wish * dt);
                if (body->isGrounded() && vy < 0.0f) vy = -1.0f;
                lowest = std::min(lowest, player->transform().position().y);
            }
            EXPECT_GT(lowest, -1.0f)
                << "fell out of the map running from (" << from.x << ", " << from.z
                << ") at heading " << d << " of " << directions << ", ending at ("
                << player->transform().position().x << ", " << player->transform().position().y
                << ", " << player->transform().position().z << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Maps, LevelMap,
                         ::testing::Values("Dry", "snow green", "Building", "Jungle", "City"),
                         testName);

class HostageMap : public PlayMap {};

// The hostages walk to the player from the start: their way leads through the rescue zone.
TEST_P(HostageMap, TheHostagesWayToThePlayerLeadsThroughTheRescueZone) {
    const glm::vec3 zone = t.at("RescueZone").transform().position();
    const auto hostages = t->world().findAllWithTag("Hostage");
    ASSERT_EQ(hostages.size(), 3u);
    for (SceneObject* h : hostages) {
        SCOPED_TRACE(h->path());
        std::vector<glm::vec3> way;
        ASSERT_TRUE(walks(h->transform().position(), start, 1.0f, &way))
            << "cannot reach the player";
        // The zone is 6 x 6 round its middle: the way goes through it.
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < way.size(); ++i)
            for (float u = 0.0f; u <= 1.0f; u += 0.02f) {
                const glm::vec3 p = glm::mix(way[i], way[i + 1], u);
                nearest =
                    std::min(nearest, std::max(std::abs(p.x - zone.x), std::abs(p.z - zone.z)));
            }
        EXPECT_LT(nearest, 3.0f) << "the way passes " << nearest << " m off the zone's middle";
        EXPECT_GT(glm::distance(h->transform().position(), start), 25.0f) << "held too near";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, HostageMap,
                         ::testing::Values("Hostage Rescue", "Hostage Rescue Building",
                                           "Hostage Rescue Jungle", "Hostage Rescue City"),
                         testName);

class BombMap : public PlayMap {};

TEST_P(BombMap, BombSitesAreReachableSpreadOutAndAwayFromTheStart) {
    const std::vector<SceneObject*> sites = childrenOf("BombSites");
    ASSERT_GE(sites.size(), 3u);
    ASSERT_LE(sites.size(), 4u);
    for (size_t i = 0; i < sites.size(); ++i) {
        SCOPED_TRACE(sites[i]->path());
        EXPECT_TRUE(sites[i]->components().empty() && sites[i]->children().empty())
            << "a placement only";
        const glm::vec3 at = sites[i]->transform().position();
        glm::vec3 on;
        EXPECT_TRUE(onMesh(at, on)) << "on the navigation mesh";
        for (engine::Collider* c : t->physics().overlapSphere(at + glm::vec3(0, 1, 0), 0.45f))
            ADD_FAILURE() << "inside " << c->object().path();
        EXPECT_TRUE(walks(start, at, 1.0f)) << "the player cannot walk there";
        EXPECT_GE(glm::distance(at, start), 15.0f) << "too near the player's start";
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::distance(at, sites[j]->transform().position()), 10.0f)
                << "too near " << sites[j]->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, BombMap,
                         ::testing::Values("Bomb Disposal", "Bomb Disposal Building",
                                           "Bomb Disposal Jungle", "Bomb Disposal City"),
                         testName);

}  // namespace
