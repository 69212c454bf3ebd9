// Geometry the navigation bake cannot lay on a grid, and agent sizes it cannot use: refused with
// an error that says what is wrong, and the scene plays on without a mesh (its agents stand).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/npc/npc_world.h"
#include "platform/scene/load_context.h"
#include "support/test_engine.h"

namespace test {
namespace {

// One scene that loads but cannot be baked. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct BadGeometry {
    const char* name;
    // A fragment of the objects array, one or more objects without a trailing comma, because the
    // test puts a comma and the walker after it.
    const char* objects;  // beside an agent that is told to walk
    const char* says;     // what the warning says is wrong
};

class BakeGuard : public ::testing::TestWithParam<BadGeometry> {};

// Loads the case's geometry next to a walker, then checks three things in turn: no mesh was made,
// the log gives the reason, and the agent refuses to go anywhere.
TEST_P(BakeGuard, RefusesTheGridAndTheScenePlaysWithoutAMesh) {
    TestEngine t;
    // Emptied before the load, so a warning left by an earlier case cannot pass for this one's.
    engine::Log::clear();
    engine::Scene& scene = t.live(std::string(R"({"objects": [)") + GetParam().objects + R"(,
        {"name": "Walker", "position": [0, 0, 0], "components": [{"type": "NavMeshAgent"}]}]})");
    EXPECT_EQ(engine::Navigation::meshOf(scene), nullptr);
    bool said = false;
    // A search from position 0 that must return 0 asks whether the line starts with the text. The
    // reason has to stand in that same line, not merely somewhere in the log.
    for (const auto& line : engine::Log::lines())
        said = said || (line.text.rfind("scene 'test' has no navigation mesh: ", 0) == 0 &&
                        line.text.find(GetParam().says) != std::string::npos);
    EXPECT_TRUE(said) << "no warning saying '" << GetParam().says << "'";
    auto* agent = t.at("Walker").getComponent<engine::NavMeshAgent>();
    EXPECT_FALSE(agent->setDestination({5, 0, 5}));
    // The frames give the agent time to drift after the refused destination. The position is
    // compared exactly, since an agent that stands should not move at all.
    t.frames(30);
    EXPECT_EQ(t.at("Walker").transform().position(), glm::vec3(0.0f)) << "it stands";
}

// At 0.2 m a cell, 4096 cells reach 819.2 m, and 8191 cells of 0.1 m reach 819.1 m upwards; a box
// 1e6 m out would need about 5,000,000 cells along one axis. One axis over the limit is enough, as
// in the first far-out case, where only x is large. The cases stop at 1e6 because the scene file
// itself refuses anything beyond, and the bake would never see it.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BakeGuard,
    ::testing::Values(
        BadGeometry{
            "a_box_of_no_size",
            R"({"name": "Dot", "components": [{"type": "BoxCollider", "size": [0, 0, 0]}]})",
            "is 0 m by 0 m across: not one cell of 0.2 m fits in it"},
        BadGeometry{
            "a_box_with_no_width",
            R"({"name": "Sheet", "components": [{"type": "BoxCollider", "size": [0, 1, 10]}]})",
            "is 0 m by 10 m across"},
        BadGeometry{
            "a_box_far_out",
            R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
                       {"name": "Far", "position": [1e6, 0, 0], "components": [{"type": "BoxCollider"}]})",
            "too large for cells of 0.2 m (at most 4096 x 4096 of them)"},
        BadGeometry{
            "a_floor_and_a_box_far_out",
            R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
                       {"name": "Far", "position": [1e6, 0, 1e6], "components": [{"type": "BoxCollider"}]})",
            "too large for cells of 0.2 m (at most 4096 x 4096 of them)"},
        BadGeometry{
            "a_floor_scaled_1e6",
            R"({"name": "Floor", "scale": [1e6, 1, 1e6], "components": [{"type": "BoxCollider"}]})",
            "too large for cells of 0.2 m"},
        BadGeometry{
            "a_box_high_above_the_floor",
            R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
                       {"name": "Sky", "position": [0, 1e6, 0], "components": [{"type": "BoxCollider"}]})",
            "high: too high for cells of 0.1 m (at most 8191 of them)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene file refuses such far-out numbers itself (positions and scales beyond a million metres),
// naming the field; geometry made by code that reaches the bake with them is refused there.
TEST(BakeGuard, GeometryBeyondAFloatIsRefusedByTheFileAndByTheBake) {
    TestEngine t;
    try {
        // 3e38 still fits in a float, whose largest value is about 3.4e38, so it is the file's own
        // range check that has to refuse it.
        t.live(R"({"objects": [{"name": "Far", "position": [3e38, 0, 0],
                                "components": [{"type": "BoxCollider"}]}]})",
               "far");
        // Without this a scene that loads would pass silently, as the checks sit in the catch.
        // FAIL also leaves the test, so the bake below is not tried.
        FAIL() << "the scene loaded";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'position[0]'"), std::string::npos) << e.what();
    }
    const float inf = std::numeric_limits<float>::infinity();
    // The first triangle is ordinary and the second has huge but finite corners around one
    // infinite one, so the bake has to look at every point, not just the first.
    const std::vector<glm::vec3> triangles = {{0, 0, 0},     {20, 0, 0},  {0, 0, 20},
                                              {3e38f, 0, 0}, {inf, 0, 0}, {3e38f, 0, 1}};
    try {
        // Called directly, past the scene file's range checks, as geometry made by code would
        // arrive.
        engine::NavMesh::bake(triangles, engine::NavBakeSettings{});
        FAIL() << "the bake took a point beyond a float";
    } catch (const engine::NavMeshError& e) {
        EXPECT_NE(std::string(e.what()).find("not a finite number"), std::string::npos) << e.what();
    }
}

struct BadSize {
    const char* name;
    // A whole scene, unlike the fragment in BadGeometry.
    const char* scene;
    const char* where;  // what the error names
};

class AgentSize : public ::testing::TestWithParam<BadSize> {};

// Here the whole load is refused, where bad geometry only costs the scene its mesh. The name
// "sizes" given to the load must come back in the error as "sizes.json", next to the field at
// fault.
TEST_P(AgentSize, IsRefusedNamingTheField) {
    TestEngine t;
    try {
        t.live(GetParam().scene, "sizes");
        FAIL() << "the scene loaded";
    } catch (const engine::SceneFileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("sizes.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().where), std::string::npos) << what;
    }
}

const char* kFloor =
    R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";

// The first two sizes belong to a component, the other three to the scene's bake settings. Those
// three scenes have no objects, so the refusal cannot depend on there being geometry to bake.
INSTANTIATE_TEST_SUITE_P(
    Scenes, AgentSize,
    ::testing::Values(
        BadSize{
            "a_negative_agent_radius",
            R"({"objects": [{"name": "A", "components": [{"type": "NavMeshAgent", "radius": -0.3}]}]})",
            "component NavMeshAgent, field 'radius'"},
        BadSize{
            "a_negative_agent_height",
            R"({"objects": [{"name": "A", "components": [{"type": "NavMeshAgent", "height": -2}]}]})",
            "component NavMeshAgent, field 'height'"},
        BadSize{"a_negative_bake_radius",
                R"({"settings": {"navigation": {"agentRadius": -1}}, "objects": []})",
                "settings.navigation.agentRadius"},
        BadSize{"a_huge_bake_climb",
                R"({"settings": {"navigation": {"agentMaxClimb": 1e30}}, "objects": []})",
                "settings.navigation.agentMaxClimb"},
        BadSize{"a_slope_past_upright",
                R"({"settings": {"navigation": {"agentMaxSlope": 400}}, "objects": []})",
                "settings.navigation.agentMaxSlope"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file's check does not cover a radius passed as an argument, so the search for a place has to
// cope with a negative one itself.
TEST(AgentSize, APlaceIsFoundForANegativeRadiusSetByCode) {
    TestEngine t;
    t.live(std::string(R"({"settings": {"navigation": {}}, "objects": [)") + kFloor + R"(,
        {"name": "Other", "components": [{"type": "EnemyBehaviour"}]},
        {"name": "Who"}]})");
    // Another character stands on the wanted point, so the rings round it are searched (with a
    // radius of -0.3 they used to step by nothing, for ever).
    const glm::vec3 other = t.at("Other").transform().position();
    // That this call returns at all is half of the test.
    const glm::vec3 at = t->npcs().freePlace(t.at("Who"), other, -0.3f);
    // Only x and z are measured, so a change of height alone would not count as having moved off.
    EXPECT_GT(glm::length(glm::vec2(at.x - other.x, at.z - other.z)), 0.1f)
        << "moved off the other character";
}

}  // namespace
}  // namespace test
