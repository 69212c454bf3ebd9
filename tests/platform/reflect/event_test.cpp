// Events wired in scene files: a handler that raises the event that called it is cut, not
// followed until the stack runs out.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

namespace {

// Adds 1 for each error line the log holds at the time of the call, so a test that wants only its
// own errors has to clear the log after loading its scene.
int errorsLogged() {
    int n = 0;
    for (const auto& line : engine::Log::lines()) n += line.level == engine::LogLevel::Error;
    return n;
}

// The test looks objects up by name, so each scene needs a "Tap" with a Toggle and an "Other"
// whose Button pings a Probe labelled "other". The name also ends up in the test's name, where
// gtest accepts only letters, digits and underscores, without duplicates.
struct Cycle {
    const char* name;
    const char* scene;  // "Tap" is tapped; "Other" has a button that must still work after
};

class EventCycles : public ::testing::TestWithParam<Cycle> {};

TEST_P(EventCycles, AreCutWithOneLoggedErrorAndPlayGoesOn) {
    test::TestEngine t;
    t.live(GetParam().scene);
    // Cleared once the scene is live, so that the counts below cover the tap and not the loading.
    Probe::events.clear();
    engine::Log::clear();
    ASSERT_TRUE(t.at("Tap").getComponent<engine::Toggle>()->tap());
    EXPECT_EQ(errorsLogged(), 1) << "one error for the cut cycle";
    // Fatal on purpose: back() on an empty list would be undefined behaviour.
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_NE(engine::Log::lines().back().text.find(
                  "event re-entered itself 4 times (its handlers raise it again): cut there"),
              std::string::npos)
        << engine::Log::lines().back().text;
    // Only fan_out pings a probe during the tap: one ping and eight SetIsOn calls per raise. If
    // every call raised the event again, three levels would already give 1 + 8 + 64 = 73 pings,
    // well past 40.
    EXPECT_LE(Probe::events.size(), 40u)
        << "the cascade stops as a whole instead of branching out at every level";

    // Raised in the same engine right after the cut, so a cut that left events blocked would show
    // here. Counting just "other:Ping" ignores the pings the tap left in the list.
    t.at("Other").getComponent<engine::Button>()->onClick.invoke();
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "other:Ping"), 1)
        << "events run again once the cycle is cut";
}

// The handlers come in true/false pairs because, whichever value the toggle holds, one call of the
// pair changes it; a single fixed value could settle.
INSTANTIATE_TEST_SUITE_P(Scenes, EventCycles,
                         ::testing::Values(Cycle{"toggle_sets_itself", R"({"objects": [
            {"name": "Tap", "components": [{"type": "Toggle", "onValueChanged": [
                {"target": "Tap", "call": "Toggle.SetIsOn", "arg": true}, {"target": "Tap", "call": "Toggle.SetIsOn", "arg": false}]}]},
            {"name": "Other", "components": [{"type": "Probe", "label": "other"}, {"type": "Button", "onClick": [{"target": "Other", "call": "Probe.Ping"}]}]}]})"},
                                           Cycle{"two_toggles_set_each_other", R"({"objects": [
            {"name": "Tap", "components": [{"type": "Toggle", "onValueChanged": [{"target": "B", "call": "Toggle.SetIsOn", "passValue": true}]}]},
            {"name": "B", "components": [{"type": "Toggle", "onValueChanged": [
                {"target": "Tap", "call": "Toggle.SetIsOn", "arg": true}, {"target": "Tap", "call": "Toggle.SetIsOn", "arg": false}]}]},
            {"name": "Other", "components": [{"type": "Probe", "label": "other"}, {"type": "Button", "onClick": [{"target": "Other", "call": "Probe.Ping"}]}]}]})"},
                                           Cycle{"fan_out", R"({"objects": [
            {"name": "Tap", "components": [{"type": "Probe", "label": "tap"}, {"type": "Toggle", "onValueChanged": [
                {"target": "Tap", "call": "Probe.Ping"},
                {"target": "Tap", "call": "Toggle.SetIsOn", "arg": true}, {"target": "Tap", "call": "Toggle.SetIsOn", "arg": false},
                {"target": "Tap", "call": "Toggle.SetIsOn", "arg": true}, {"target": "Tap", "call": "Toggle.SetIsOn", "arg": false},
                {"target": "Tap", "call": "Toggle.SetIsOn", "arg": true}, {"target": "Tap", "call": "Toggle.SetIsOn", "arg": false},
                {"target": "Tap", "call": "Toggle.SetIsOn", "arg": true}, {"target": "Tap", "call": "Toggle.SetIsOn", "arg": false}]}]},
            {"name": "Other", "components": [{"type": "Probe", "label": "other"}, {"type": "Button", "onClick": [{"target": "Other", "call": "Probe.Ping"}]}]}]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wiring is a loop, but passing the value on lets it settle: A turns on and sets B on, then B
// sets A to the value it already has.
TEST(Events, AHandlerThatRaisesAnotherEventOnceIsNotACycle) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}, {"type": "Toggle",
        "onValueChanged": [{"target": "B", "call": "Toggle.SetIsOn", "passValue": true}]}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}, {"type": "Toggle",
        "onValueChanged": [{"target": "A", "call": "Toggle.SetIsOn", "passValue": true}, {"target": "B", "call": "Probe.Ping"}]}]}]})");
    engine::Log::clear();
    Probe::events.clear();
    t.at("A").getComponent<engine::Toggle>()->tap();
    EXPECT_TRUE(t.at("B").getComponent<engine::Toggle>()->isOn()) << "B follows A";
    // Compares the whole list, so a second raise of B's event would fail here with an extra ping.
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"b:Ping"}));
    EXPECT_EQ(errorsLogged(), 0);
}

}  // namespace
