// The scenario runner's own rules: counting, line numbers, stopping on a line it cannot carry out.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <sstream>

#include "platform/scenario/scenario.h"
#include "support/gl_drivers.h"
#include "support/probe.h"
#include "support/test_engine.h"

// Each test gives a ScenarioRunner an engine, a scenario name and a string stream, runs a script,
// and compares the outcome and the exact report. runText takes the script as text, so the name
// only labels its messages; run reads the named file itself. The exit code is 0 when all went
// well, 1 after a failed expectation and 2 when the scenario could not be carried on or read.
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

TEST(ScenarioRunner, AWholeNumberBeyondAnIntStillGoesToAFloatHandler) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "f.scn", out);
    EXPECT_EQ(runner.runText("call A Probe.SetAmount 99999999999\n").exitCode(), 0) << out.str();
    // Floats near 10^11 lie 8192 apart, so the value is compared with the literal rounded to a
    // float as well.
    EXPECT_FLOAT_EQ(t.at("A").getComponent<test::Probe>()->amount, 99999999999.0f);
}

TEST(ScenarioRunner, AFolderOrAMissingFileIsNoScenario) {
    const std::string folder = std::string(GAME_SOURCE_DIR) + "/tests/scenarios";
    const std::string missing = std::string(GAME_SOURCE_DIR) + "/tests/scenarios/none.scn";
    // Nothing has been read when these fail, so the message carries the file's name but no line
    // number.
    for (const auto& [file, says] : {std::pair{folder, ": cannot be read (it is a folder)"},
                                     std::pair{missing, ": cannot be read"}}) {
        SCOPED_TRACE(file);
        test::TestEngine t;
        std::ostringstream out;
        engine::ScenarioRunner runner(*t, file, out);
        EXPECT_EQ(runner.run().exitCode(), 2);
        EXPECT_EQ(out.str(), file + says + "\n0 passed, 1 failed\n");
    }
}

TEST(ScenarioRunner, AScreenshotDrawsTheCurrentFrameOffscreenIntoAPng) {
    test::keepGlDriversLoaded();
    // The process id keeps tests running at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shot-" + std::to_string(::getpid()) + ".png");
    test::TestEngine t;
    // The image is 640 wide and centred 320 left of the middle, so it covers x 0 to 640 of the
    // 1280; the pixels checked at 320 and 960 are the centres of the two halves.
    t.live(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Left", "components": [{"type": "RectTransform", "anchoredPosition": [-320, 0], "sizeDelta": [640, 720]},
                                        {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})");
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "shot.scn", out);
    const auto outcome =
        runner.runText("frames 1\nscreenshot \"" + file.string() + "\"\nframes 1\n");
    ASSERT_EQ(outcome.exitCode(), 0) << out.str();
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four bytes a pixel whatever the file holds, which the index in
    // pixel relies on; channels gets the file's own count.
    unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Reads rgba by reference, so it may only be called before stbi_image_free.
    auto pixel = [&](int x, int y) {
        return glm::ivec3(rgba[(y * w + x) * 4], rgba[(y * w + x) * 4 + 1],
                          rgba[(y * w + x) * 4 + 2]);
    };
    EXPECT_EQ(pixel(320, 360), glm::ivec3(255, 0, 0)) << "the red left half";
    EXPECT_NE(pixel(960, 360), glm::ivec3(255, 0, 0)) << "the right half shows what lies behind";
    stbi_image_free(rgba);
    // One frame from each "frames 1" around the screenshot.
    EXPECT_EQ(t->clock().frameCount(), 2u) << "the screenshot runs no frame";
    std::filesystem::remove(file);
}
