// The HUD's mission line counts what the mode is about, and what it dims under a panel comes back
// as it was.
#include <gtest/gtest.h>

#include "level/ControllerHostage.h"
#include "level/MissionHud.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/play_scene.h"

namespace {

using level::MissionHud;

// Each test gets a fresh fixture, and so an engine of its own. The scene is written out as JSON
// inside the test, which then changes objects by path and reads the HUD's answer.
class MissionLine : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the reset happens with the engine
    // already there but before a scene is live.
    MissionLine() { test::resetProcessWideState(); }
    // Looked up anew on each call, so it can't go stale. A scene must be live, with a MissionHud
    // on its Canvas.
    MissionHud& hud() { return *t.at("Canvas").getComponent<MissionHud>(); }
    test::TestEngine t;
};

// Bystander has an enabled ControllerHostage but no Hostage tag: it must raise neither number, or
// the first line would read 1/3.
TEST_F(MissionLine, RescueCountsTheHostagesInARescueZoneOfThoseInTheScene) {
    t.live(R"json({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MissionHud", "goalKind": "Rescue",
        "goalText": "RESCUE THE HOSTAGES", "goal": "Canvas/Goal"}],
       "children": [{"name": "Goal", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "H1", "tag": "Hostage", "components": [{"type": "ControllerHostage", "enabled": false}]},
      {"name": "H2", "tag": "Hostage", "components": [{"type": "ControllerHostage", "enabled": false}]},
      {"name": "Bystander", "components": [{"type": "ControllerHostage"}]}]})json");
    t.frames(1);
    EXPECT_EQ(hud().goalLine(), "RESCUE THE HOSTAGES 0/2");
    // No frame runs between the switch and the next read, so goalLine() has to count from the
    // present state, not from a value kept at the last frame.
    t.at("H2").getComponent<level::ControllerHostage>()->setEnabled(true);
    EXPECT_EQ(hud().goalLine(), "RESCUE THE HOSTAGES 1/2") << "a hostage in a zone is rescued";
    t.at("H2").getComponent<level::ControllerHostage>()->setEnabled(false);
    EXPECT_EQ(hud().goalLine(), "RESCUE THE HOSTAGES 0/2") << "one that walked out again is not";
}

TEST_F(MissionLine, UnderAPanelTheMissionsWidgetsDimAndComeBackAsTheyWere) {
    t.live(R"json({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MissionHud",
        "overlays": ["Canvas/Panel"], "dimmed": ["Canvas/Timer"]}],
       "children": [
         {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}]},
         {"name": "Timer", "components": [{"type": "RectTransform"}], "children": [
           {"name": "Link", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]})json");
    t.frames(1);
    auto& timer = *t.at("Canvas/Timer").getComponent<engine::RectTransform>();
    auto& link = *t.at("Canvas/Timer/Link").getComponent<engine::Button>();
    EXPECT_EQ(timer.animationAlpha, 1.0f);
    t.at("Canvas/Panel").setActive(true);
    t.frames(1);
    // Compared with the HUD's own dimmedAlpha, so retuning that field doesn't break the test.
    EXPECT_FLOAT_EQ(timer.animationAlpha, hud().dimmedAlpha);
    EXPECT_FALSE(link.interactable) << "a link under a panel takes no taps";
    t.at("Canvas/Panel").setActive(false);
    t.frames(1);
    EXPECT_EQ(timer.animationAlpha, 1.0f);
    EXPECT_TRUE(link.interactable);
}

}  // namespace
