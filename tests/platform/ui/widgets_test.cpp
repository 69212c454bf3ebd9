// Widget value rules that the menus rely on: change events only on real changes; slider limits.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

// Checks when widgets call their handlers, and that a control hint shows the text for the controls
// in use. In the first test a toggle, a slider and a button share one object with a Probe, and
// their handlers write into that Probe. The test sets a Probe field to a known value, changes the
// widget and sees whether the field was overwritten. The second test switches the input model's
// controls and runs a frame before it reads the hint.
TEST(Widgets, ToggleAndSliderEventsFireOnlyOnRealChanges) {
    Probe::events.clear();
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "W", "components": [
        {"type": "Probe", "label": "w", "updates": false},
        {"type": "Toggle", "isOn": true, "onValueChanged": [{"target": "W", "call": "Probe.SetFlag", "passValue": true}]},
        {"type": "Slider", "minValue": 1, "maxValue": 10, "wholeNumbers": true, "value": 4,
         "onValueChanged": [{"target": "W", "call": "Probe.SetAmount", "passValue": true}]},
        {"type": "Button", "onClick": [{"target": "W", "call": "Probe.Ping"}]}]}]})");
    engine::SceneObject& w = t.at("W");
    Probe& p = *w.getComponent<Probe>();
    auto& toggle = *w.getComponent<engine::Toggle>();
    auto& slider = *w.getComponent<engine::Slider>();

    p.flag = true;
    toggle.setIsOn(true);
    toggle.setIsOn(false);
    EXPECT_FALSE(p.flag) << "a change hands the new state to the handler";
    // Set back to true because a needless event would pass false and so show itself.
    p.flag = true;
    toggle.setIsOn(false);
    EXPECT_TRUE(p.flag) << "setting the same value fires nothing";

    struct Case {
        float set;
        float value;
        bool fires;
    };
    // The cases run in order, each starting from the value the last one left, with 4 from the
    // scene as the first. 4.4 rounds to 4 and changes nothing, 6.6 rounds to 7, 99 is held to the
    // maximum of 10 and -5 to the minimum of 1. The final 1 is then no change.
    const Case cases[] = {{4.0f, 4, false}, {4.4f, 4, false}, {6.6f, 7, true},
                          {99, 10, true},   {-5, 1, true},    {1, 1, false}};
    for (const Case& c : cases) {
        // The slider cannot produce -1, as its range is 1 to 10, so a field still at -1 means that
        // the handler did not run.
        p.amount = -1;
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.value) << "set " << c.set;
        EXPECT_EQ(p.amount != -1, c.fires) << "set " << c.set;
    }

    auto& button = *w.getComponent<engine::Button>();
    EXPECT_TRUE(button.click());
    button.interactable = false;
    EXPECT_FALSE(button.click());
    // Two clicks were tried and one Ping is recorded. The list of events is shared by all Probes,
    // which is why the test empties it at the start.
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "w:Ping"), 1)
        << "a disabled button does nothing";
}

TEST(ControlHint, NamesTheControlsInHandAndFollowsAChangeOfThem) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Hint", "components": [{"type": "Text", "text": "?"},
        {"type": "ControlHint", "keyboard": "Press A", "touch": "Tap here"}]},
      {"name": "Bare", "components": [{"type": "ControlHint", "keyboard": "Press A", "touch": "Tap"}]}]})");
    auto text = [&] { return t.at("Hint").getComponent<engine::Text>()->text; };
    t.frames(1);
    EXPECT_EQ(text(), "Press A") << "a keyboard unless the window says otherwise";
    // A hint without a Text beside it reports this in the log, and the other hint goes on working.
    EXPECT_TRUE(engine::Log::contains("ControlHint on 'Bare' has no Text to show its hint in"));
    t->input().setControls(engine::Input::Controls::Touch);
    // The hint catches up when a frame runs, not inside setControls.
    t.frames(1);
    EXPECT_EQ(text(), "Tap here");
    t->input().setControls(engine::Input::Controls::Keyboard);
    t.frames(1);
    EXPECT_EQ(text(), "Press A");
}
