// Prefabs: object trees written once and placed by scenes, with "./" references that follow
// each placement.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/scene/load_context.h"
#include "support/probe.h"
#include "support/test_engine.h"

namespace {

using test::Probe;

// Loads small scenes that place prefabs from the fixtures folder, then looks up the resulting
// objects by path to check that placements keep their own trees, references, tags and overrides.
// The fixture owns the engine and points it at that folder before a test loads a scene. A derived
// fixture adds one row of a table of broken scenes as its parameter, and its test looks for the
// row's message in the error that loading throws.
class Prefabs : public ::testing::Test {
protected:
    Prefabs() { t.prefabsDir = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/prefabs"; }
    // Dereferences the component it finds, so the path has to name an object that carries a Probe.
    Probe& probe(const std::string& path) { return *t.at(path).getComponent<Probe>(); }
    test::TestEngine t;
};

TEST_F(Prefabs, EachPlacementGetsItsOwnTreeAndRelativeReferencesFollowIt) {
    // Override keys are paths inside the placement. The empty key is its root, so 7 goes to the
    // Probe on Right itself, and Head/Visor reaches two levels down.
    t.live(R"({"objects": [
        {"prefab": "guard", "name": "Left", "position": [-5, 0, 0]},
        {"prefab": "guard", "name": "Right", "position": [5, 0, 0], "tag": "Boss",
         "overrides": {"": {"Probe": {"number": 7}}, "Head/Visor": {"Probe": {"label": "gold"}}}}]})");
    EXPECT_EQ(probe("Left").other.get(), &t.at("Left/Head/Visor"));
    EXPECT_EQ(probe("Right").other.get(), &t.at("Right/Head/Visor"))
        << "a ./ path starts at its own placement";
    EXPECT_EQ(t.at("Left").tag(), "Enemy")
        << "the prefab's own tag stays unless the placement replaces it";
    EXPECT_EQ(t.at("Right").tag(), "Boss");
    EXPECT_FLOAT_EQ(t.at("Right/Head").transform().position().x, 5.0f);
    EXPECT_EQ(probe("Left").number, 1);
    EXPECT_EQ(probe("Right").number, 7);
    EXPECT_EQ(probe("Right/Head/Visor").label, "gold");
    EXPECT_EQ(probe("Left/Head/Visor").label, "visor") << "an override changes one placement only";
}

TEST_F(Prefabs, PrefabsPlaceOtherPrefabsAndTemplatesCanBePrefabs) {
    t.live(R"({"objects": [{"prefab": "squad", "name": "Alpha"}],
               "templates": [{"prefab": "guard", "name": "Spare"}]})");
    // The reference inside Second resolves against Second, the inner placement, and not against
    // Alpha around it.
    EXPECT_EQ(probe("Alpha").peer.get(), &probe("Alpha/Second"));
    EXPECT_EQ(probe("Alpha/Second").other.get(), &t.at("Alpha/Second/Head/Visor"));
    ASSERT_NE(t->world().findPath("template:Spare/Head/Visor"), nullptr);
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct BadPrefab {
    const char* name;
    const char* scene;
    const char* message;
};

// Prefabs already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadPrefabs : public Prefabs, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(BadPrefabs, AreSceneFileErrorsThatSayWhatIsWrong) {
    // Caught by hand because the message has to be read as well as the type. FAIL() returns from
    // the test, so a scene that loads does not pass unnoticed.
    try {
        t.live(GetParam().scene, "bad");
        FAIL() << "the scene was built";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The two override rows differ in what is missing: Nose is no object of the prefab, while Head
// exists but has no Probe. In the last row A is written directly in the scene, so there is no
// placement for "./B" to start from.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPrefabs,
    ::testing::Values(
        BadPrefab{"unknown", R"({"objects": [{"prefab": "nobody", "name": "X"}]})",
                  "object 'X': no prefab \"nobody\""},
        BadPrefab{"escape", R"({"objects": [{"prefab": "../scenes/Dry", "name": "X"}]})",
                  "expected a prefab name"},
        BadPrefab{"cycle", R"({"objects": [{"prefab": "loop"}]})", "prefab \"loop\" places itself"},
        BadPrefab{"override_path",
                  R"({"objects": [{"prefab": "guard", "overrides": {"Nose": {"Probe": {}}}}]})",
                  "overrides name 'Nose', which the prefab does not have"},
        BadPrefab{"override_type",
                  R"({"objects": [{"prefab": "guard", "overrides": {"Head": {"Probe": {}}}}]})",
                  "overrides a Probe on 'Head', which has none"},
        BadPrefab{"instance_key", R"({"objects": [{"prefab": "guard", "colour": 1}]})",
                  "unknown key 'colour'"},
        BadPrefab{
            "relative_outside",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "./B"}]}]})",
            "\"./\" paths are for prefabs"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
