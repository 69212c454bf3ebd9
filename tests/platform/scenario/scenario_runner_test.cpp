// The scenario runner's own rules: counting, line numbers, stopping on a line it cannot carry out.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/scenario/scenario.h"
#include "support/probe.h"
#include "support/test_engine.h"

TEST(ScenarioRunner, CountsExpectationsAndNamesTheLineOfEachFailure) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}, {"type": "Text", "text": "hi"}]}]})");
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
    EXPECT_EQ(out.str(), "demo.scn:4: expected text \"hello\" at 'A', saw \"hi\"\n2 passed, 1 failed\n");
    EXPECT_EQ(t.at("A").getComponent<test::Probe>()->number, 3);
}

TEST(ScenarioRunner, ALineItCannotCarryOutStopsTheRun) {
    test::TestEngine t;
    std::ostringstream out;
    engine::ScenarioRunner runner(*t, "bad.scn", out);
    const auto outcome = runner.runText("frames 2\nfly away\nexpect timescale 1\n");
    EXPECT_TRUE(outcome.aborted);
    EXPECT_EQ(outcome.exitCode(), 2);
    EXPECT_EQ(out.str(), "bad.scn:2: unknown command 'fly' (scenario stopped)\n0 passed, 1 failed\n");
}
