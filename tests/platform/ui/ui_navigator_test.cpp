// Back (Escape, a phone's back button, a gamepad's B) presses the marked button a tap could reach:
// a dialog's before the screen's, the top-most first, never one hidden, covered or switched off.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_navigator.h"
#include "platform/ui/ui_panel.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

namespace {

// A screen with its own BACK (lower left) and, drawn under it, a dialog's CLOSE that a panel
// brings in; an EXIT marked on the screen drawn over BACK; a view whose mark presses a toggle
// button elsewhere; a full-screen cover that hides everything when shown.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Log", "components": [{"type": "Probe", "label": "", "updates": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]},
       {"type": "Image"}, {"type": "UIPanel", "inMotion": "SlideFromRight", "outMotion": "SlideFromRight", "startOnScreen": false}],
     "children": [{"name": "Close", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "close"}]},
       {"type": "BackAction", "dialog": true}]}]},
    {"name": "Back", "components": [{"type": "RectTransform", "anchoredPosition": [-500, -300], "sizeDelta": [160, 60]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "back"}]},
       {"type": "BackAction"}]},
    {"name": "Exit", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [500, -300], "sizeDelta": [160, 60]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "exit"}]},
       {"type": "BackAction"}]},
    {"name": "Toggle", "components": [{"type": "RectTransform", "anchoredPosition": [500, 300], "sizeDelta": [160, 60]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "toggle"}]}]},
    {"name": "View", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
       {"type": "BackAction", "button": "Canvas/Toggle", "dialog": true}]},
    {"name": "Cover", "active": false, "components": [{"type": "RectTransform", "anchorMin": "LowerLeft", "anchorMax": "UpperRight", "sizeDelta": [0, 0]},
       {"type": "Image", "color": [0, 0, 0, 0.5]}]}]}]})";

// Presses back through different inputs and checks which button answers as screens, dialogs and
// covers come and go. Each test changes what is active, on screen or interactable, calls press
// with a function that feeds one kind of input, and compares the label that comes back. The label
// lives on the Probe of Log, where each button's onClick writes its own word, so an empty result
// means that no button was pressed.
class Back : public ::testing::Test {
protected:
    void SetUp() override {
        // Exit, View and Cover start inactive and the dialog's panel starts off screen, so BACK is
        // the one mark in reach until a test changes something.
        t.live(kMenuScene);
        t.frames(1);
        log = t.at("Log").getComponent<Probe>();
    }
    // One press of back by the given key or button; what it pressed (empty: nothing).
    std::string press(void (*feed)(engine::Input&, bool)) {
        // Without this a press that reaches nothing would return the word left by the press
        // before.
        log->label.clear();
        feed(t->input(), true);
        t.frames(1);
        // The release gets a frame of its own, so the next call begins with a fresh press and not
        // a key still held.
        feed(t->input(), false);
        t.frames(1);
        return log->label;
    }
    // Being static, it fits the plain function pointer that press takes. The lambdas in the first
    // test fit as well because they capture nothing.
    static void escape(engine::Input& in, bool down) { in.setKey(engine::Key::Escape, down); }
    engine::SceneObject& at(const char* path) { return t.at(path); }
    test::TestEngine t;
    Probe* log = nullptr;
};

TEST_F(Back, EscapeThePhonesBackAndTheGamepadsBAllPressTheScreensOwnBackButton) {
    struct Way {
        const char* name;
        void (*feed)(engine::Input&, bool);
    };
    const Way ways[] = {
        {"Escape", escape},
        {"the phone's back", [](engine::Input& in, bool d) { in.setKey(engine::Key::Back, d); }},
        {"the gamepad's B",
         [](engine::Input& in, bool d) { in.setPadButton(engine::PadButton::B, d); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(press(w.feed), "back");
    }
    // press has already run the release frame after the frame of the press, so the flag must be
    // down again by now.
    EXPECT_FALSE(t->navigator().backTaken()) << "taken only in the frame of the press";
    log->label.clear();
    t->input().setPadButton(engine::PadButton::A, true);
    t.frames(1);
    t->input().setPadButton(engine::PadButton::A, false);
    t.frames(1);
    EXPECT_EQ(log->label, "") << "no other key or button goes back";
}

TEST_F(Back, ADialogOnScreenGoesFirstAndTheTopMostOfTheScreensOwnMarksAfterIt) {
    // Exit comes after Back among the canvas's children, which puts it on top in drawing order.
    // The two do not overlap (x 1060 to 1220 against 60 to 220), so order alone decides here.
    at("Canvas/Exit").setActive(true);
    EXPECT_EQ(press(escape), "exit") << "drawn over BACK";
    // The dialog becomes reachable through its panel's motion. A full second is run so that the
    // slide has ended before back is pressed.
    at("Canvas/Dialog").getComponent<engine::UIPanel>()->PlayIn();
    t.seconds(1.0);
    // Dialog is the canvas's first child and so drawn beneath the others. By drawing order alone
    // EXIT would win again; the "dialog" setting on Close's mark puts it ahead.
    EXPECT_EQ(press(escape), "close")
        << "the dialog's close goes first, though the screen's buttons are drawn over it";
    at("Canvas/Dialog").getComponent<engine::UIPanel>()->PlayOut();
    t.seconds(1.0);
    EXPECT_EQ(press(escape), "exit") << "a dialog slid off the screen is not reachable";
}

TEST_F(Back, AButtonATapCouldNotReachIsLeftAloneAndTheNextMarkTakesBack) {
    at("Canvas/Exit").setActive(true);
    // Back passes over a disabled button and goes on to the next mark, unlike a tap, which a
    // disabled button on top swallows.
    at("Canvas/Exit").getComponent<engine::Button>()->interactable = false;
    EXPECT_EQ(press(escape), "back") << "EXIT is greyed out";
    // Cover is anchored from corner to corner with no size of its own added, so it fills the
    // canvas, and as the last child it lies over every button. Its image is half transparent but
    // blocks all the same.
    at("Canvas/Cover").setActive(true);
    EXPECT_EQ(press(escape), "") << "a cover in front of every button: nothing to press";
    at("Canvas/Cover").setActive(false);
    // With the cover gone, EXIT is still disabled, the dialog still off screen and the view still
    // inactive, so hiding BACK removes the last candidate.
    at("Canvas/Back").setActive(false);
    EXPECT_EQ(press(escape), "") << "no mark left that a tap could reach";
}

TEST_F(Back, AMarkOnAViewPressesItsButtonOnlyWhileTheViewIsShown) {
    EXPECT_EQ(press(escape), "back") << "the view is closed: its toggle would open it";
    // View has no Button itself: its mark names Canvas/Toggle as the one to press. The mark is set
    // as a dialog's, so it is taken before BACK, which is still on screen.
    at("Canvas/View").setActive(true);
    EXPECT_EQ(press(escape), "toggle");
}

}  // namespace
