// Prefabs: object trees written once and placed by scenes, with "./" references that follow
// each placement.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "platform/core/sanitizers.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_builder.h"
#include "support/probe.h"
#include "support/test_engine.h"

namespace {

using test::Probe;

// Builds scenes from inline JSON that places prefab files from a folder, then looks at the objects
// that result or at the SceneFileError that comes back. The fixture gives each test its own engine
// reading the fixture prefabs; `live` builds the text, and `t.at` and `probe` find objects by
// path. The last two tests drive SceneBuilder directly on a generated chain of prefabs, because
// they set its limits or the process's own. Those tests must write the chain before building and
// remove its folder afterwards.
class Prefabs : public ::testing::Test {
protected:
    Prefabs() { t.prefabsDir = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/prefabs"; }
    // The component pointer is dereferenced unchecked, so the path must name an object that
    // carries a Probe.
    Probe& probe(const std::string& path) { return *t.at(path).getComponent<Probe>(); }
    test::TestEngine t;
};

TEST_F(Prefabs, EachPlacementGetsItsOwnTreeAndRelativeReferencesFollowIt) {
    // Override keys are paths inside the prefab: "" is its root and "Head/Visor" a descendant.
    // Left has no overrides and serves as the control: a change leaking out of Right's placement
    // would show there.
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
    // The 5 is the x given to the placement, read two names down the path: moving the placed root
    // carries its children along.
    EXPECT_FLOAT_EQ(t.at("Right/Head").transform().position().x, 5.0f);
    EXPECT_EQ(probe("Left").number, 1);
    EXPECT_EQ(probe("Right").number, 7);
    EXPECT_EQ(probe("Right/Head/Visor").label, "gold");
    EXPECT_EQ(probe("Left/Head/Visor").label, "visor") << "an override changes one placement only";
}

TEST_F(Prefabs, PrefabsPlaceOtherPrefabsAndTemplatesCanBePrefabs) {
    t.live(R"({"objects": [{"prefab": "squad", "name": "Alpha"}],
               "templates": [{"prefab": "guard", "name": "Spare"}]})");
    EXPECT_EQ(probe("Alpha").peer.get(), &probe("Alpha/Second"));
    EXPECT_EQ(probe("Alpha/Second").other.get(), &t.at("Alpha/Second/Head/Visor"));
    // Templates are reached through the "template:" prefix. The path goes on below the prefab's
    // root, so the whole tree was expanded, not just its top object.
    ASSERT_NE(t->world().findPath("template:Spare/Head/Visor"), nullptr);
}

struct BadPrefab {
    const char* name;
    const char* scene;
    const char* message;
};

class BadPrefabs : public Prefabs, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(BadPrefabs, AreSceneFileErrorsThatSayWhatIsWrong) {
    try {
        t.live(GetParam().scene, "bad");
        // FAIL returns from the test. An exception of another type is not caught here and fails
        // the case as well.
        FAIL() << "the scene was built";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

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
            "numeric_child",
            R"({"objects": [{"prefab": "numbered", "name": "R", "overrides": {"3": {"Probe": {}}}}]})",
            "bad.json: object 'R': places prefab \"numbered\": " GAME_SOURCE_DIR
            "/tests/fixtures/prefabs/numbered.json: object 'Rack/#1', field 'name': "
            "expected a text, got 3"},
        BadPrefab{"root_placement", R"({"objects": [{"prefab": "variant", "name": "V"}]})",
                  "variant.json: the prefab's root places the prefab \"guard\" itself"},
        BadPrefab{"nul_in_name", R"({"objects": [{"prefab": "gu\u0000ard", "name": "X"}]})",
                  "object 'X': expected a prefab name, got \"gu\\u0000ard\""},
        BadPrefab{"control_in_name", R"({"objects": [{"prefab": "guard\n", "name": "X"}]})",
                  "object 'X': expected a prefab name, got \"guard\\u000a\""},
        BadPrefab{
            "relative_outside",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "./B"}]}]})",
            "\"./\" paths are for prefabs"}),
    [](const auto& info) { return std::string(info.param.name); });

void writeChain(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (int level = 0; level < 8; ++level) {
        std::string json = R"({"name": "L)" + std::to_string(level) + R"(", "children": [)";
        // Levels 0 to 6 place the next level ten times and level 7 gets an empty list, which ends
        // the chain. Starting at l0 this asks for 1 + 10 + ... + 10,000,000 = 11,111,111 objects.
        for (int i = 0; level < 7 && i < 10; ++i)
            json += std::string(i ? ", " : "") + R"({"prefab": "l)" + std::to_string(level + 1) +
                    R"(", "name": "c)" + std::to_string(i) + R"("})";
        // The temporary stream closes at the end of the statement, so each file is complete on
        // disk before a builder reads it.
        std::ofstream(dir / ("l" + std::to_string(level) + ".json")) << json << "]}";
    }
}

// Eight files of a few hundred bytes, each placing the next ten times, ask for ten million
// objects; the budget stops the expansion where it passes and names the prefabs it came through.
TEST_F(Prefabs, AnObjectBudgetStopsPrefabsThatPlaceEachOtherManyTimes) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("prefab-budget-" + std::to_string(getpid()));
    writeChain(dir);
    // Three levels: 1 + 10 + 100 + 1000 objects.
    const std::string three = R"({"objects": [{"prefab": "l4", "name": "Top"}]})";
    // The two budgets sit on either side of the limit: 1111 fits the tree exactly, while 1110 is
    // passed by its very last object.
    for (const size_t budget : {size_t(1111), size_t(1110)}) {
        SCOPED_TRACE(budget);
        engine::SceneBuilder b(t->world(), "budget.json", "budget", -1, three);
        b.prefabsDir = dir.string();
        b.maxObjects = budget;
        if (budget == 1111) {
            b.buildAll();
            EXPECT_EQ(t->world().objectCount(), 1111u) << "the budget itself is allowed";
            // The finished scene is taken from the builder and destroyed; otherwise its 1111
            // objects would still be counted by the check for an empty world at the end.
            t->world().destroyScene(b.takeScene());
            continue;
        }
        EXPECT_THROW(b.buildAll(), engine::SceneFileError);
    }
    engine::SceneBuilder b(t->world(), "budget.json", "budget", -1,
                           R"({"objects": [{"prefab": "l0", "name": "Top"}]})");
    b.prefabsDir = dir.string();
    b.maxObjects = 5000;
    try {
        b.buildAll();
        ADD_FAILURE() << "ten million objects were built";
    } catch (const engine::SceneFileError& e) {
        // The path is that of object 5001, counted parent first. Top and three c0 make 4; four
        // whole l4 trees of 1111 bring 4448 and the next l4 4449; four l5 trees of 111 and the
        // next l5 make 4894; nine l6 trees of 11 and the next l6 make 4994; six leaves reach 5000,
        // and c6 is one too many.
        EXPECT_NE(std::string(e.what()).find(
                      "budget.json: object 'Top/c0/c0/c0/c4/c4/c9/c6': the scene passes 5000 "
                      "objects here, inside the prefabs \"l0\" > \"l1\" > \"l2\" > \"l3\" > "
                      "\"l4\" > \"l5\" > \"l6\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(t->world().objectCount(), 0u);
    std::filesystem::remove_all(dir);
}

#if !ENGINE_SANITIZED
// Memory that runs out while a scene is built (a phone, a browser's heap) is the file's error too:
// with the address space capped below what the ten million objects would take, the build stops
// with a message instead of ending the program in std::terminate from a destructor that allocates.
// (Not under the sanitizers, which reserve address space of their own.)
TEST(PrefabMemory, RunningOutOfMemoryWhileBuildingIsTheFilesErrorNotTerminate) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("prefab-memory-" + std::to_string(getpid()));
    writeChain(dir);
    test::TestEngine t;
    // Where the memory runs out decides what fails (a JSON tree being copied, or one being torn
    // down during the unwinding): caps a few megabytes apart meet it at different places.
    auto buildCapped = [&](long extraMb) {
        std::ifstream status("/proc/self/status");
        std::string line;
        long kb = 0;
        // Skips the seven characters of "VmSize:"; stol then passes over the blanks and stops
        // before the unit.
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0) kb = std::stol(line.substr(7));
        // VmSize is in kilobytes. With 200000 kB in use and 16 extra megabytes the cap is (200000
        // + 16384) * 1024 = 221577216 bytes.
        const auto bytes = static_cast<rlim_t>(kb + extraMb * 1024) * 1024;
        const rlimit cap{bytes, bytes};
        setrlimit(RLIMIT_AS, &cap);
        engine::SceneBuilder b(t->world(), "memory.json", "memory", -1,
                               R"({"objects": [{"prefab": "l0", "name": "Top"}]})");
        b.prefabsDir = dir.string();
        try {
            b.buildAll();
        } catch (const engine::SceneFileError& e) {
            // EXPECT_EXIT matches its pattern against stderr, so the message has to be printed
            // there.
            std::fprintf(stderr, "%s\n", e.what());
            // Ends the process at once, without destructors or exit handlers that might need
            // memory under the cap. Code 2 marks the expected error; a build that completes exits
            // with 0 and fails the check.
            std::_Exit(2);
        }
        std::_Exit(0);
    };
    for (long extraMb : {16, 24, 32}) {
        SCOPED_TRACE(extraMb);
        // The statement runs in a child process, so the lowered limit and the forced exit never
        // touch the test program itself.
        EXPECT_EXIT(buildCapped(extraMb), ::testing::ExitedWithCode(2),
                    "memory.json: not enough memory to build the scene");
    }
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
