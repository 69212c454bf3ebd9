// The scenario runner's rules where they meet the game's values: a shared value of the game out
// of range stops the run like any number, and a missing one lists the game's shared values.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/scenario/scenario.h"
#include "support/probe.h"
#include "support/test_engine.h"

// Numbers a line cannot use stop the run naming the line, and leave the game as it was.
TEST(ScenarioRunner, NumbersOutOfTheirRangeStopTheRunNamingTheLine) {
    // The bad line and the reason it must give; the test itself puts the file name, the line
    // number and the closing counts around `says`.
    struct Case {
        const char* line;
        const char* says;
    };
    // A value can be a well-formed number and still be refused: 1e39 is over the largest float,
    // about 3.4e38, and 3000000000 fits 64 bits but not an int. For `seconds` the limit is on the
    // frames they make: at 60 a second, some 35.8 million seconds already reach it.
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
    // A new engine for each case keeps a value left behind by one line out of the checks of the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::TestEngine t;
        t.live(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
        std::ostringstream out;
        engine::ScenarioRunner runner(*t, "n.scn", out);
        const auto outcome = runner.runText(std::string("expect exists A true\n") + c.line + "\n");
        EXPECT_EQ(outcome.exitCode(), 2);
        // The whole output is compared, so a second message or another count would fail as well.
        EXPECT_EQ(out.str(),
                  std::string("n.scn:2: ") + c.says + " (scenario stopped)\n1 passed, 1 failed\n");
        EXPECT_EQ(t->clock().frameCount(), 0u) << "no frame ran";
        // Cut down to 32 bits, 3000000000 would be stored as -1294967296; a missing key shows the
        // line was refused before it wrote.
        EXPECT_FALSE(t->prefs().hasKey("coins"));
        // Likewise 99999999999 cut to 32 bits would arrive as 1215752191, so 0 shows that no bent
        // argument reached the probe.
        EXPECT_EQ(t.at("A").getComponent<test::Probe>()->number, 0);
    }
}

// A path that leads nowhere says what is there, so the right name is one look away.
TEST(ScenarioRunner, AMissingObjectOrSharedValueSaysWhatThereIs) {
    struct Case {
        bool scene;
        const char* line;
        const char* says;
    };
    // The hint depends on how far the path led: 'Canvas/Plsu' gets as far as Canvas and lists its
    // children, 'Canvs/Plus' fails at the first name and lists the scene's roots. The shared value
    // differs from the real name in the case of one letter.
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
        // Without this call the engine has no scene, which is what the first case needs.
        if (c.scene)
            t.live(
                R"({"objects": [{"name": "A"}, {"name": "Canvas", "components": [{"type": "Canvas"}],
                "children": [{"name": "Plus", "components": [{"type": "Button"}]}, {"name": "Label"}]}]})");
        std::ostringstream out;
        engine::ScenarioRunner runner(*t, "p.scn", out);
        EXPECT_EQ(runner.runText(std::string(c.line) + "\n").exitCode(), 2);
        // A prefix is enough here, because the list of shared values that ends the last message
        // grows with the game.
        EXPECT_TRUE(out.str().starts_with(std::string("p.scn:1: ") + c.says)) << out.str();
    }
    // The list itself is checked for one known name. No scene is needed: shared values are
    // registered with the game's types when the engine is made.
    std::ostringstream out;
    test::TestEngine t;
    engine::ScenarioRunner(*t, "s.scn", out).runText("shared Nope.x 1\n");
    EXPECT_NE(out.str().find("Level1.SpawnCount"), std::string::npos) << out.str();
}
