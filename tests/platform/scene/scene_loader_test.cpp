// Loading scenes by name and index, at once and asynchronously.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/load_context.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

namespace {

// Runs the scene loader on a real folder of small scene files, stepping the engine frame by frame
// to see when a scene switches and what a bad file leaves behind. The fixture writes the build
// list and its scenes, starts an engine on that folder, reads the list and loads "First", so each
// test begins inside a running scene. Loads are then requested and carried forward by `frames`.
// Tests read the outcome from the active scene, the load's operation, the hooks recorded in
// `Probe::events` and the log; the last two are shared, so they are cleared where an exact record
// matters.
class Loader : public ::testing::Test {
protected:
    Loader()
        : dir_(std::filesystem::temp_directory_path() / ("loader-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        // The order sets the build indices: First is 0 and Second is 1. The last three are listed
        // so that their loads get as far as reading the file.
        write("build.json", R"({"scenes": ["First", "Second", "Broken", "Overflow", "Deep"]})");
        write(
            "First.json",
            R"({"objects": [{"name": "Switcher", "components": [{"type": "Probe", "label": "first", "updates": false}]}]})");
        // 100 plain objects and the Marker make 101, enough for an asynchronous build to be spread
        // over several frames. The Marker's label prefixes the hooks it records.
        std::string many = R"({"objects": [)";
        for (int i = 0; i < 100; ++i)
            many += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"("})";
        many += R"(, {"name": "Marker", "components": [{"type": "Probe", "label": "second"}]}]})";
        write("Second.json", many);
        write("Broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Probe", "number": true}]}]})");
        write("Overflow.json", R"({"objects": [{"name": "X", "position": [0, 1e400, 0]}]})");
        write("Deep.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Probe", "numbers": )" +
                  std::string(100000, '[') + std::string(100000, ']') + "}]}]}");
        t_ = std::make_unique<test::TestEngine>(dir_.string());
        (*t_)->scenes().readBuildList();
        (*t_)->scenes().loadNow("First");
        // Drops the hooks recorded while First was loading, so a test sees only what its own loads
        // cause.
        Probe::events.clear();
    }
    ~Loader() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) {
        // Replaces an existing file and closes it at the end of the statement, so a test can
        // rewrite the build list and have it read straight away.
        std::ofstream(dir_ / name) << text;
    }
    test::TestEngine& t() { return *t_; }

    std::filesystem::path dir_;
    // Held by pointer so that it can be created after the files are written, and destroyed by a
    // test while a load is still running.
    std::unique_ptr<test::TestEngine> t_;
};

TEST_F(Loader, ALoadAtOnceSwitchesAtTheEndOfTheFrameAfterTheHandlerReturns) {
    engine::SceneObject& switcher = t().at("Switcher");
    t()->scenes().loadScene("Second");
    EXPECT_EQ(t()->scenes().activeSceneName(), "First") << "nothing switches inside the handler";
    EXPECT_NE(t()->world().findPath("Switcher"), nullptr);
    (void)switcher;
    // The switch comes at the end of this frame and destroys the old scene, so `switcher` must not
    // be used from here on.
    t().frames(1);
    EXPECT_EQ(t()->scenes().activeSceneName(), "Second");
    EXPECT_EQ(t()->world().findPath("Switcher"), nullptr);
    EXPECT_EQ(t()->scenes().activeSceneBuildIndex(), 1);
    EXPECT_EQ(t()->world().objectCount(), 101u);
    t()->scenes().loadScene(0);
    t().frames(1);
    EXPECT_EQ(t()->scenes().activeSceneName(), "First") << "by build index";
    EXPECT_EQ(t()->world().objectCount(), 1u) << "every object of the old scene is gone";
}

TEST_F(Loader, AnAsynchronousLoadIsBuiltOverFramesAndHeldAtExactlyPointNineUntilAllowed) {
    auto op = t()->scenes().loadSceneAsync("Second");
    // Set before the first frame runs, so the load cannot activate before the test has looked at
    // it.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i) {
        t().frames(1);
        seen.push_back(op->progress());
    }
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 0.9f; }),
              2)
        << "the progress grows over several frames";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Compared exactly, not within a tolerance, so that game code may test for 0.9f itself.
    EXPECT_EQ(op->progress(), 0.9f) << "held at exactly 0.9";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    // Hooks are recorded as label, colon, hook name, so the prefix picks out the Marker of Second.
    EXPECT_TRUE(std::none_of(Probe::events.begin(), Probe::events.end(), [](const std::string& e) {
        return e.starts_with("second:");
    })) << "no hook of the new scene runs before activation";
    op->allowSceneActivation = true;
    Probe::events.clear();
    t().frames(1);
    EXPECT_FALSE(op->isDone())
        << "the frame that allows activation is still drawn in the old scene";
    EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    t().frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(t()->scenes().activeSceneName(), "Second");
    // The list is exact, order included: the old scene is disabled and destroyed before anything
    // of the new one is created.
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"first:disabled", "first:destroyed",
                                                       "second:created", "second:enabled"}));
}

TEST_F(Loader, AHeldLoadThatNobodyHoldsAnyMoreDoesNotKeepLaterLoadsWaiting) {
    auto first = t()->scenes().loadSceneAsync("Second");
    first->allowSceneActivation = false;
    auto second = t()->scenes().loadSceneAsync("First");  // a second tap's load, queued behind
    second->allowSceneActivation = false;
    t().frames(20);
    first->allowSceneActivation = true;
    // Two frames, because the one that sees the permission still belongs to the old scene and the
    // switch shows after the next.
    t().frames(2);
    ASSERT_EQ(t()->scenes().activeSceneName(), "Second");
    t().frames(3);
    EXPECT_FALSE(second->failed()) << "a load somebody still holds waits for them";
    // Gives up the test's handle. Nobody is left who could allow this load, so the loader drops it
    // instead of holding the queue for it.
    second.reset();  // its holder went with the old scene

    auto third = t()->scenes().loadSceneAsync("First");
    third->allowSceneActivation = false;
    t().frames(20);
    EXPECT_EQ(third->progress(), 0.9f) << "the next load is built at once";
    third->allowSceneActivation = true;
    t().frames(2);
    EXPECT_TRUE(third->isDone());
    EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    // This names the second load: the third, also of First, has just finished.
    EXPECT_TRUE(engine::Log::contains("load of 'First' dropped: nothing waits for it any more"));
}

TEST_F(Loader, ABadSceneFileLeavesTheRunningSceneAndLogsWhatIsWrong) {
    t()->scenes().loadScene("Broken");
    t().frames(1);
    EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    // Stops the test here if the log is empty, since back() on an empty list is undefined.
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_NE(engine::Log::lines().back().text.find(
                  "Broken.json: object 'X', component Probe, field 'number'"),
              std::string::npos)
        << engine::Log::lines().back().text;
    // The same file through the asynchronous path: the error reaches the caller as a failed
    // operation, and the running scene stays.
    auto op = t()->scenes().loadSceneAsync("Broken");
    t().frames(5);
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    // Needs no frame: a name outside the build list is refused and logged during the call itself.
    t()->scenes().loadScene("Nowhere");
    EXPECT_TRUE(
        engine::Log::contains("scene 'Nowhere' is not in the build list; staying in 'First'"));
}

TEST_F(Loader, TheGameCanEndDuringAnAsynchronousLoad) {
    auto op = t()->scenes().loadSceneAsync("Second");
    t().frames(2);
    ASSERT_FALSE(op->isDone()) << "the load is still building";
    t_.reset();  // the engine drops every scene, then the loader with the builder of the new one
    // The operation is shared and outlives the loader, so reading it has to work without the
    // engine.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(op->failed()) << "an operation that outlives the engine reads as failed";
}

TEST_F(Loader, AScenePathIsNotASceneName) {
    // None of these is a plain name: three would step through folders, and the last is a listed
    // name with a line break after it.
    for (const char* name : {"../../etc/passwd", "sub/First", "..", "First\n"}) {
        SCOPED_TRACE(name);
        // Unlike loadScene, which logs and stays, loadNow reports the error by throwing.
        EXPECT_THROW(t()->scenes().loadNow(name), engine::SceneFileError);
        EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    }
    write("build.json", R"({"scenes": ["First", "../First"]})");
    EXPECT_THROW(t()->scenes().readBuildList(), engine::SceneFileError) << "nor in the build list";
}

// The build list is a record of one list: what else it says is an error, and a refused list
// leaves the one read before in place.
TEST_F(Loader, ABadBuildListIsRefusedWithItsFieldAndTheListBeforeStays) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"scenes": ["First"], "scene": ["Second"]})",
         "build.json, field 'scene': unknown key (the record has scenes)"},
        {R"({"scenes": ["First"], "scenes": ["Second"]})",
         "build.json: key 'scenes' is given twice"},
        {R"({"scenes": ["First", 3]})", "build.json, field 'scenes[1]': expected a string, got 3"},
        {R"({"scenes": ["First", "a\u0000b"]})",
         "build.json, field 'scenes[1]': expected a scene name (not empty, no '/', '\\' or control "
         "characters), got \"a\\u0000b\""},
        {R"({"scenes": ["First", "Second", "First"]})",
         "build.json, field 'scenes[2]': scene 'First' is listed twice"},
        {R"({})", "build.json: \"scenes\" is missing"},
    };
    // A copy, taken before the bad lists are read, so that it can be compared with the loader's
    // own list after each refusal.
    const std::vector<std::string> before = t()->scenes().buildList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write("build.json", c.text);
        try {
            t()->scenes().readBuildList();
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(t()->scenes().buildList(), before);
    }
}

TEST_F(Loader, HostileFilesDuringPlayAreLoggedAndPlayGoesOn) {
    const struct {
        const char* scene;
        const char* message;
    } cases[] = {
        {"Overflow",
         ".json: object 'X', field 'position[1]': expected a number that fits a float (within "
         "3.4e38 of 0), got a number above 1.8e308; staying in 'First'"},
        {"Deep",
         ".json: lists and objects nest more than 100 deep (at objects[0].components[0].numbers"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...); staying in 'First'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared for each case, so an earlier case's message cannot satisfy the check.
        engine::Log::clear();
        t()->scenes().loadScene(c.scene);
        t().frames(1);
        EXPECT_EQ(t()->scenes().activeSceneName(), "First");
        // The expected messages begin with ".json", so joining them to the scene's path gives the
        // full file name the log must show.
        EXPECT_TRUE(engine::Log::contains((dir_ / c.scene).string() + c.message))
            << "the log says what is wrong";
        auto op = t()->scenes().loadSceneAsync(c.scene);
        t().frames(5);
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(t()->scenes().activeSceneName(), "First");
    }
}

}  // namespace
