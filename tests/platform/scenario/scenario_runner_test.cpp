// The scenario runner's own rules: counting, line numbers, stopping on a line it cannot carry out.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <sstream>

#include "platform/scenario/scenario.h"
#include "support/gl_drivers.h"
#include "support/probe.h"
#include "support/test_engine.h"

// Feeds short scenarios to the runner inside the test process and checks the outcome, the report
// written to a string stream and, where it matters, the state left in the engine. Each test builds
// its own engine, loads a scene where its lines need objects, and gives the runner a file name
// that opens the report's messages. In these cases exit code 0 goes with a run without failures, 1
// with a failed expectation, and 2 with a run that was stopped or a file that could not be read.
TEST(ScenarioRunner, CountsExpectationsAndNamesTheLineOfEachFailure) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}, {"type": "Text", "text": "hi"}]}]})");
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "demo.scn", out);
    const auto outcome = runner.runText(
        "# a comment\n"
        "set int coins 5\n"
        "expect int coins 5\n"
        "expect text A \"hello\"\n"
        "call A Probe.SetNumber 3\n"
        "expect text A \"hi\"\n");
    EXPECT_EQ(outcome.passed, 2);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.exitCode(), 1);
    EXPECT_EQ(out.str(),
              "demo.scn:4: expected text \"hello\" at 'A', saw \"hi\"\n2 passed, 1 failed\n");
    EXPECT_EQ(t.at("A").getComponent<test::Probe>()->number, 3);
}

TEST(ScenarioRunner, ALineItCannotCarryOutStopsTheRun) {
    test::TestEngine t;
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "bad.scn", out);
    const auto outcome = runner.runText("frames 2\nfly away\nexpect timescale 1\n");
    EXPECT_TRUE(outcome.aborted);
    EXPECT_EQ(outcome.exitCode(), 2);
    EXPECT_EQ(out.str(),
              "bad.scn:2: unknown command 'fly' (scenario stopped)\n0 passed, 1 failed\n");
}

// Numbers a line cannot use stop the run naming the line, and leave the game as it was.
TEST(ScenarioRunner, NumbersOutOfTheirRangeStopTheRunNamingTheLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The values sit just outside what their targets hold or far beyond it: 3000000000 is over the
    // int limit of 2147483647, and 1e39 is over the float limit of about 3.4e38 although a double
    // holds it. The longest run of nines is too big even for a 64-bit integer, yet has to be
    // reported with its digits as written.
    const Case cases[] = {
        {"frames 1e300", "expected a number of frames from 0 to 2147483647, got '1e300'"},
        {"frames -5", "expected a number of frames from 0 to 2147483647, got '-5'"},
        {"seconds 1e300", "1e300 seconds make more than 2147483647 frames of 0.0166667 s"},
        {"seconds -1", "expected seconds of 0 or more, got '-1'"},
        {"mouse 99 on", "expected a mouse button from 0 to 2, got '99'"},
        {"mouse -1 on", "expected a mouse button from 0 to 2, got '-1'"},
        {"drag 1 2 3 4 0", "expected frames from 1 to 2147483647, got '0'"},
        {"tap 1e39 0", "expected x from -3.40282e+38 to 3.40282e+38, got '1e39'"},
        {"set int coins 3000000000",
         "expected an int from -2147483648 to 2147483647, got '3000000000'"},
        {"set float speed 1e39", "expected a float from -3.40282e+38 to 3.40282e+38, got '1e39'"},
        {"shared Level1.SpawnCount 3000000000",
         "expected an int from -2147483648 to 2147483647, got '3000000000'"},
        {"call A Probe.SetNumber 99999999999",
         "the argument 99999999999 does not fit an int (-2147483648 to 2147483647)"},
        {"call A Probe.SetNumber 99999999999999999999999",
         "the argument 99999999999999999999999 does not fit an int (-2147483648 to 2147483647)"},
        {"call A Probe.SetAmount 1e39", "the argument 1e39 does not fit a float"},
        {"timescale -1", "expected a time scale of 0 or more, got '-1'"},
        {"expect int coins 3000000000",
         "expected an int from -2147483648 to 2147483647, got '3000000000'"},
        {"expect logcount \"x\" -1", "expected a count from 0 to 2147483647, got '-1'"},
        {"expect active tag:Probe#x true",
         "expected tag:TAG#N with N a whole number of 0 or more, got 'tag:Probe#x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new engine for each case, so the checks on frames, stored keys and the probe's number
        // cannot see what an earlier case did.
        test::TestEngine t;
        t.live(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
        std::ostringstream out;
        engine::ScenarioRunner runner(*t, "n.scn", out);
        // The passing expectation comes first to put the tested line at 2 and the counts at 1
        // passed, 1 failed. It also shows that A exists, so a refused call is refused for its
        // argument and not for a missing object.
        const auto outcome = runner.runText(std::string("expect exists A true\n") + c.line + "\n");
        EXPECT_EQ(outcome.exitCode(), 2);
        EXPECT_EQ(out.str(),
                  std::string("n.scn:2: ") + c.says + " (scenario stopped)\n1 passed, 1 failed\n");
        // All three checks run for every case, whichever command it tests: the first matters to
        // lines such as frames -5, the second to set int coins, the third to the SetNumber calls.
        EXPECT_EQ(t->clock().frameCount(), 0u) << "no frame ran";
        EXPECT_FALSE(t->prefs().hasKey("coins"));
        EXPECT_EQ(t.at("A").getComponent<test::Probe>()->number, 0);
    }
}

TEST(ScenarioRunner, AWholeNumberBeyondAnIntStillGoesToAFloatHandler) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "f.scn", out);
    // The handler's parameter type decides the range: SetNumber takes an int and refuses this
    // number in the table above, while SetAmount takes a float. The nearest float is 99999997952,
    // and the literal in the check below rounds to the same value.
    EXPECT_EQ(runner.runText("call A Probe.SetAmount 99999999999\n").exitCode(), 0) << out.str();
    EXPECT_FLOAT_EQ(t.at("A").getComponent<test::Probe>()->amount, 99999999999.0f);
}

TEST(ScenarioRunner, AFolderOrAMissingFileIsNoScenario) {
    const std::string folder = std::string(GAME_SOURCE_DIR) + "/tests/scenarios";
    const std::string missing = std::string(GAME_SOURCE_DIR) + "/tests/scenarios/none.scn";
    // The two literals differ in length but decay to const char* inside the pairs, which gives
    // both pairs the one type a braced list needs.
    for (const auto& [file, says] : {std::pair{folder, ": cannot be read (it is a folder)"},
                                     std::pair{missing, ": cannot be read"}}) {
        SCOPED_TRACE(file);
        test::TestEngine t;
        std::ostringstream out;
        engine::ScenarioRunner runner(*t, file, out);
        // run() reads the file named in the constructor, whereas runText() is handed its lines. A
        // file that cannot be read counts as one failure, and its message has no line number after
        // the path.
        EXPECT_EQ(runner.run().exitCode(), 2);
        EXPECT_EQ(out.str(), file + says + "\n0 passed, 1 failed\n");
    }
}

// A path that leads nowhere says what is there, so the right name is one look away.
TEST(ScenarioRunner, AMissingObjectOrSharedValueSaysWhatThereIs) {
    struct Case {
        bool scene;
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {false, "expect active Canvas true",
         "no object at 'Canvas'; no scene is loaded (a scenario starts with none: load or loadfile "
         "one)"},
        {true, "expect active Canvas/Plsu true",
         "no object at 'Canvas/Plsu'; 'Canvas' holds Plus, Label"},
        {true, "click Canvs/Plus", "no object at 'Canvs/Plus'; the roots of 'test' are A, Canvas"},
        {true, "expect shared Level1.spawnCount 1",
         "no shared value 'Level1.spawnCount'; the shared values are "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::TestEngine t;
        // The first case depends on this being skipped, as its message is the one for an engine
        // with no scene loaded.
        if (c.scene)
            t.live(
                R"({"objects": [{"name": "A"}, {"name": "Canvas", "components": [{"type": "Canvas"}],
                "children": [{"name": "Plus", "components": [{"type": "Button"}]}, {"name": "Label"}]}]})");
        std::ostringstream out;
        engine::ScenarioRunner runner(*t, "p.scn", out);
        EXPECT_EQ(runner.runText(std::string(c.line) + "\n").exitCode(), 2);
        // Only the start is compared, because the last case's message goes on with a list of
        // shared values that is not spelled out here. The check after the loop looks for one known
        // name in such a list.
        EXPECT_TRUE(out.str().starts_with(std::string("p.scn:1: ") + c.says)) << out.str();
    }
    std::ostringstream out;
    test::TestEngine t;
    engine::ScenarioRunner(*t, "s.scn", out).runText("shared Nope.x 1\n");
    EXPECT_NE(out.str().find("Level1.SpawnCount"), std::string::npos) << out.str();
}

TEST(ScenarioRunner, AScreenshotDrawsTheCurrentFrameOffscreenIntoAPng) {
    test::keepGlDriversLoaded();
    // The process id keeps test processes that run at the same time from writing the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shot-" + std::to_string(::getpid()) + ".png");
    test::TestEngine t;
    // The image is 640 wide and centred 320 left of the middle, so on a picture 1280 wide it spans
    // x 0 to 640. The pixels tested below, 320 and 960, are the middles of the covered and the
    // bare half.
    t.live(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Left", "components": [{"type": "RectTransform", "anchoredPosition": [-320, 0], "sizeDelta": [640, 720]},
                                        {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})");
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "shot.scn", out);
    // The screenshot stands between two frames lines so that the frame count at the end, 2, shows
    // it added none.
    const auto outcome =
        runner.runText("frames 1\nscreenshot \"" + file.string() + "\"\nframes 1\n");
    ASSERT_EQ(outcome.exitCode(), 0) << out.str();
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which is why pixel() steps
    // by 4; channels receives the file's own number.
    unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    auto pixel = [&](int x, int y) {
        return glm::ivec3(rgba[(y * w + x) * 4], rgba[(y * w + x) * 4 + 1],
                          rgba[(y * w + x) * 4 + 2]);
    };
    EXPECT_EQ(pixel(320, 360), glm::ivec3(255, 0, 0)) << "the red left half";
    EXPECT_NE(pixel(960, 360), glm::ivec3(255, 0, 0)) << "the right half shows what lies behind";
    stbi_image_free(rgba);
    EXPECT_EQ(t->clock().frameCount(), 2u) << "the screenshot runs no frame";
    std::filesystem::remove(file);
}
