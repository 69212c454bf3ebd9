// Navigation meshes baked from scene geometry or given as polygons, and agents walking on them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/reflect/load_context.h"
#include "support/test_engine.h"

namespace test {
namespace {

// A 20 x 20 floor with its top at y = 0, and a wall across the middle from z = -6 to 6.
const char* kArena = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 12]}]},
  {"name": "Walker", "position": [-5, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 4, "acceleration": 20}]}
]})";

// One journey in two halves: the agent is disabled on the way and must hold its place, then is
// enabled again and must finish. The destination is set only once, so the second half also needs
// it to survive the disabling.
TEST(Navigation, AnAgentWalksAroundAWallToItsDestinationAndStopsWhenDisabled) {
    TestEngine t;
    engine::Scene& scene = t.live(kArena);
    ASSERT_NE(engine::Navigation::meshOf(scene), nullptr) << "baked while the scene built";
    auto* agent = t.at("Walker").getComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination({5, 0, 0}));
    engine::Transform& tr = t.at("Walker").transform();

    // At speed 4 and acceleration 20 the agent needs 0.2 s and 0.4 m to reach full speed, then
    // covers 3.2 m in the remaining 0.8 s. About 3.6 m in all leaves room over the 2 m asked for
    // below.
    t.seconds(1.0);
    const glm::vec3 stopped = tr.position();
    EXPECT_GT(glm::length(stopped - glm::vec3(-5, 0, 0)), 2.0f) << "it is on its way";
    agent->setEnabled(false);
    t.seconds(1.0);
    // Compared exactly, since even a tiny drift would mean the agent still writes the position.
    EXPECT_EQ(tr.position(), stopped) << "a disabled agent leaves its object where it stands";

    agent->setEnabled(true);
    // The largest distance from z = 0 on either side, so the test does not care which end of the
    // wall the path takes.
    float widest = 0.0f;
    // Stepped one frame at a time so that positions along the way are checked, not just the last.
    // The box tested is the wall's own footprint, 0.5 either side in x and 6 in z, against the
    // agent's centre.
    for (int i = 0; i < 600; ++i) {
        t.frames(1);
        const glm::vec3 p = tr.position();
        widest = std::max(widest, std::abs(p.z));
        ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f)
            << "walked through the wall at " << p.x << ", " << p.z;
    }
    EXPECT_GT(widest, 6.0f) << "round the end of the wall";
    EXPECT_NEAR(tr.position().x, 5.0f, 0.1f);
    EXPECT_NEAR(tr.position().z, 0.0f, 0.1f);
    EXPECT_NEAR(tr.position().y, 0.0f, 0.15f) << "on the floor's top";
    EXPECT_LT(glm::length(agent->velocity()), 0.2f) << "arrived and standing";
}

TEST(Navigation, AStraightPathOnHandMadePolygonsBendsRoundAHole) {
    // A 3 x 3 grid of 10 m cells; the middle one is left out.
    std::vector<glm::vec3> vertices;
    for (int z = 0; z <= 3; ++z)
        for (int x = 0; x <= 3; ++x) vertices.emplace_back(x * 10.0f, 0.0f, z * 10.0f);
    // Index of a grid point, matching the order of the loops above: four points to a row, x
    // running fastest. v(1, 2) is 9, the point (10, 0, 20).
    auto v = [](int x, int z) { return z * 4 + x; };
    std::vector<std::vector<int>> polygons;
    // Corners are wound so that each polygon's normal points up: the first cell is 0, 4, 5, 1.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || z != 1)
                polygons.push_back({v(x, z), v(x, z + 1), v(x + 1, z + 1), v(x + 1, z)});
    auto mesh = engine::NavMesh::fromPolygons(vertices, polygons, 0.5f, 0.1f);
    EXPECT_EQ(mesh->polygonCount(), 8);

    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh->straightPath({2, 0, 2}, {28, 0, 2}, corners));
    EXPECT_EQ(corners.size(), 2u) << "along the bottom row: straight";
    // The direct line would cross the hole between z = 10 and 20. Going round one side bends at
    // two of its corners, which with the start and the end makes four points.
    ASSERT_TRUE(mesh->straightPath({15, 0, 2}, {15, 0, 28}, corners));
    ASSERT_GE(corners.size(), 4u) << "round the hole";
    EXPECT_NEAR(corners.back().z, 28.0f, 1e-3f);
    // The centimetre of slack lets a corner lie on the hole's rim, where the path is expected to
    // bend.
    for (const glm::vec3& c : corners)
        EXPECT_FALSE(c.x > 10.01f && c.x < 19.99f && c.z > 10.01f && c.z < 19.99f);
    EXPECT_FALSE(mesh->straightPath({15, 0, 15}, {2, 0, 2}, corners))
        << "a start in the hole is off the mesh";
}

TEST(Navigation, AgentsWithoutAMeshWarnAndBadSettingsNameTheField) {
    TestEngine t;
    t.live(R"({"objects": [{"name": "Lost", "components": [{"type": "NavMeshAgent"}]}]})");
    EXPECT_TRUE(engine::Log::contains(
        "scene 'test' has no navigation mesh: there is no static geometry to walk on"));
    EXPECT_TRUE(engine::Log::contains(
        "the navigation agent on 'Lost' has no navigation mesh in its scene"));
    EXPECT_FALSE(t.at("Lost").getComponent<engine::NavMeshAgent>()->isOnNavMesh());

    try {
        t.live(R"({"settings": {"navigation": {"cellSize": "fine"}}, "objects": []})", "bad");
        // FAIL returns from the test without throwing, so the handler below sees only what the
        // load threw.
        FAIL() << "a bad setting must stop the load";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("settings.navigation.cellSize"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST(Navigation, ReplayingTheArenaGivesTheSamePositionsToTheLastBit) {
    // Each call builds its own engine, so nothing carries over from one run to the next.
    auto play = [] {
        TestEngine t;
        t->scenes().loadFile(std::string(GAME_SOURCE_DIR) +
                             "/tests/fixtures/scenes/physics_arena.json");
        t.frames(1);
        t.at("Guard").getComponent<engine::NavMeshAgent>()->MoveTo("Flag");
        t.frames(300);
        const glm::vec3 guard = t.at("Guard").transform().position();
        const glm::vec3 crate = t.at("Crate").transform().position();
        const glm::quat turn = t.at("Crate").transform().rotation();
        return std::vector<float>{guard.x, guard.y, guard.z, crate.x, crate.y,
                                  crate.z, turn.x,  turn.y,  turn.z,  turn.w};
    };
    const std::vector<float> first = play();
    // Float for float, with no tolerance; a NaN in either run fails too, as it equals nothing.
    EXPECT_EQ(first, play());
    // Two runs in which nothing moved would also match, so this checks that the guard's x changed.
    EXPECT_GT(first[0], -4.0f) << "the guard set off";
}

}  // namespace
}  // namespace test
