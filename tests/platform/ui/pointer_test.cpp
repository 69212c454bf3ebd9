// Pointer hits: only the top-most element under the pointer counts, and hidden panels let it
// through.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_panel.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

namespace {

// Two buttons at the screen's centre (640, 360): Back below, Front on top; a panel holding a third.
constexpr const char* kScene = R"({"objects": [
  {"name": "Log", "components": [{"type": "Probe", "label": "log", "updates": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "back"}]}]},
    {"name": "Front", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "front"}]}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [300, 100]},
       {"type": "Image"}, {"type": "UIPanel", "outMotion": "SlideFromLeft", "outDuration": 0.5, "inMotion": "SlideFromRight", "inDuration": 0.5}],
     "children": [{"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "inner"}]}]}]},
    {"name": "Stick", "components": [{"type": "RectTransform", "anchoredPosition": [-500, -250], "sizeDelta": [200, 200]},
       {"type": "TouchJoystick", "radius": 80, "deadZone": 0.1}]},
    {"name": "JumpButton", "components": [{"type": "RectTransform", "anchoredPosition": [500, -250], "sizeDelta": [100, 100]},
       {"type": "TouchButton", "button": "Jump"}]},
    {"name": "Swipe", "components": [{"type": "RectTransform", "anchoredPosition": [450, 200], "sizeDelta": [300, 200]},
       {"type": "TouchSwipe"}]}]}]})";

// Loads one canvas scene, feeds it mouse and finger input, and checks which widget answers. Input
// set between frames takes effect in the frames that follow, so each test sets input, runs frames,
// then reads the outcome. Clicks show up in the label of the Probe on Log, which scene handlers
// overwrite with their argument, while the stick, the touch button and the swipe show up as axes
// and buttons of the input model. Positions are screen pixels with y growing upwards, and a
// widget's centre is (640, 360) plus its anchoredPosition.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        t.live(kScene);
        t.frames(1);
        log = t.at("Log").getComponent<Probe>();
    }
    // Gives the press and the release a frame each at the same position, so any click handler has
    // run by the time this returns. The pointer stays where it was tapped.
    void tap(float x, float y) {
        t->input().setMousePosition({x, y});
        t->input().setMouseButton(0, true);
        t.frames(1);
        t->input().setMouseButton(0, false);
        t.frames(1);
    }
    test::TestEngine t;
    Probe* log = nullptr;
};

TEST_F(Pointer, AClickReachesOnlyTheTopMostWidgetAndANonInteractableOneOnTopBlocks) {
    tap(640, 360);
    EXPECT_EQ(log->label, "front");
    // Front is 100 wide and spans x 590 to 690, Back is 200 wide and spans 540 to 740, so 720 hits
    // Back alone.
    tap(640 + 80, 360);
    EXPECT_EQ(log->label, "back") << "outside Front, inside Back";
    // The label still holds "back" from the last tap. It is emptied so that an empty label
    // afterwards proves that neither button's handler ran.
    log->label = "";
    t.at("Canvas/Front").getComponent<engine::Button>()->interactable = false;
    tap(640, 360);
    EXPECT_EQ(log->label, "") << "a disabled button on top swallows the click";
    // 940 is past Back's right edge at 740, and y 360 is below the swipe area, which starts at
    // 460.
    tap(640 + 300, 360);
    EXPECT_EQ(log->label, "") << "nothing under the pointer";
}

TEST_F(Pointer, APressThatLeavesTheButtonBeforeReleaseIsNoClick) {
    t->input().setMousePosition({640, 360});
    t->input().setMouseButton(0, true);
    t.frames(1);
    // The pointer leaves both buttons while still held down, and a frame runs there, so the
    // release comes from a pointer already known to be elsewhere.
    t->input().setMousePosition({1000, 600});
    t.frames(1);
    t->input().setMouseButton(0, false);
    t.frames(1);
    // "log" is the label the scene gives the Probe, so finding it unchanged means no click handler
    // has spoken since loading.
    EXPECT_EQ(log->label, "log") << "no handler ran";
}

TEST_F(Pointer, AClickShorterThanAFrameClicksAndTwoQuickClicksClickTwice) {
    int clicks = 0;
    // This listener is added beside the scene's own onClick entry. A count is needed here because
    // the label would read "front" after one click or after two.
    t.at("Canvas/Front")
        .getComponent<engine::Button>()
        ->onClick.addListener([&](const engine::Arg&) { ++clicks; });
    engine::Input& in = t->input();
    in.setMousePosition({640, 360});
    // Press and release are both set before a frame runs. If only the latest state were kept, the
    // button would look as if it had never been down.
    in.setMouseButton(0, true);
    in.setMouseButton(0, false);
    // Two frames leave one for the press and one for the release.
    t.frames(2);
    EXPECT_EQ(clicks, 1) << "a press and a release between the same two frames";
    // Four changes get four frames. The count goes from 1 to 3, whereas merging the two presses
    // would leave it at 2.
    for (bool down : {true, false, true, false}) in.setMouseButton(0, down);
    t.frames(4);
    EXPECT_EQ(clicks, 3) << "two quick clicks are two clicks";
    for (bool down : {true, false}) in.setTouch(1, {640, 360}, down);
    t.frames(2);
    EXPECT_EQ(clicks, 4) << "a quick tap of a finger";
    // The move sits between press and release, so the release has to be judged at (1000, 600).
    // Judging it at the place of the press would make the count 5.
    in.setMouseButton(0, true);
    in.setMousePosition({1000, 600});
    in.setMouseButton(0, false);
    t.frames(2);
    EXPECT_EQ(clicks, 4) << "pressed on the button, released off it within one frame: no click";
}

TEST_F(Pointer, EachFingerIsAPointerOfItsOwnSoAButtonTapsWhileTheStickIsHeld) {
    engine::Input& in = t->input();
    in.setTouch(0, {140, 110}, true);  // the stick's centre
    t.frames(1);
    // The stick moves 40 of its radius of 80, which gives 40 / 80 = 0.5 on the horizontal axis.
    in.setTouch(0, {180, 110}, true);  // half way right
    t.frames(1);
    in.setTouch(1, {640, 360}, true);  // a second finger taps Front
    // Finger 1 goes down and up before the next frame while finger 0 stays down, so its short tap
    // has to be kept apart from the held stick.
    in.setTouch(1, {640, 360}, false);
    t.frames(2);
    EXPECT_EQ(log->label, "front");
    EXPECT_NEAR(in.getAxisRaw("Horizontal"), 0.5f, 1e-4)
        << "the stick did not follow the other finger";
    // JumpButton's centre is 640 + 500 = 1140 and 360 - 250 = 110.
    in.setTouch(2, {1140, 110}, true);  // and a third holds Jump
    t.frames(1);
    EXPECT_TRUE(in.getButton("Jump"));
    EXPECT_NEAR(in.getAxisRaw("Horizontal"), 0.5f, 1e-4);
    // The stick's finger lifts while still 40 pixels off centre. The axis must read 0 afterwards,
    // not keep the last deflection.
    in.setTouch(0, {180, 110}, false);
    in.setTouch(2, {1140, 110}, false);
    t.frames(1);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(in.getButton("Jump"));
}

TEST_F(Pointer,
       APanelIsOnOrOffScreenAfterItsAnimationAlsoAtTimeScaleZeroAndOffScreenMeansUnclickable) {
    engine::SceneObject& panel = t.at("Canvas/Panel");
    auto& p = *panel.getComponent<engine::UIPanel>();
    // Empties the record of panel calls, so the count and the indexes checked at the end refer to
    // this test's calls alone.
    t.panelCalls.clear();
    t->clock().setTimeScale(0.0f);
    // The panel's centre is at y 360 - 250 = 110, and Inner sits in the middle of it.
    tap(640, 110);
    EXPECT_EQ(log->label, "inner");
    engine::UIAnimation::playOut(panel, true);
    // Half of the 0.5 second outDuration, so the panel must still be moving. The next 0.3 seconds
    // bring the total to 0.55, just past the end.
    t.seconds(0.25);
    EXPECT_TRUE(p.animating());
    t.seconds(0.3);
    EXPECT_TRUE(p.offScreen()) << "real time drives panels over a frozen game";
    EXPECT_FALSE(engine::isOnScreen(panel));
    EXPECT_FALSE(engine::isOnScreen(t.at("Canvas/Panel/Inner"))) << "its children leave with it";
    log->label = "";
    tap(640, 110);
    EXPECT_EQ(log->label, "") << "nothing of an off-screen panel takes the pointer";
    // The panel is already out. Starting the motion afresh would bring it back into view, so one
    // frame later it must still count as off screen.
    engine::UIAnimation::playOut(panel, true);
    t.frames(1);
    EXPECT_TRUE(p.offScreen())
        << "sent out again, a panel off screen stays there instead of flashing across";
    engine::UIAnimation::playIn(panel, true);
    t.seconds(0.6);
    EXPECT_TRUE(p.onScreen());
    // No frame runs before the next check, so a panel that restarted its entrance would be caught
    // at once.
    engine::UIAnimation::playIn(panel, true);
    EXPECT_TRUE(p.onScreen()) << "and one on screen stays in place";
    EXPECT_TRUE(engine::isOnScreen(t.at("Canvas/Panel/Inner")));
    tap(640, 110);
    EXPECT_EQ(log->label, "inner");
    // The calls in order are out, out, in, in. Index 0 is therefore the first playOut, and index 2
    // the first playIn, whose second argument is recorded as applyToChildren.
    ASSERT_EQ(t.panelCalls.size(), 4u) << "every call is recorded, also those that move nothing";
    EXPECT_EQ(t.panelCalls[0].panel, "Canvas/Panel");
    EXPECT_FALSE(t.panelCalls[0].in);
    EXPECT_TRUE(t.panelCalls[2].in && t.panelCalls[2].applyToChildren);
}

TEST_F(Pointer, TheTouchJoystickReadsZeroAtItsCentreAndOneAtFullDeflection) {
    const glm::vec2 centre{140, 110};  // (-500, -250) from the screen's centre
    struct Case {
        glm::vec2 at;
        float x, y;
    };
    // Deflection is the distance from the centre divided by the radius of 80. 5 / 80 = 0.0625 is
    // under the dead zone of 0.1 and reads 0; 40 / 80 reads a plain 0.5, not rescaled for the dead
    // zone; 95 / 80 = 1.19 is cut to 1.
    const Case cases[] = {{centre, 0, 0},
                          {centre + glm::vec2(5, 0), 0, 0},  // inside the dead zone
                          {centre + glm::vec2(40, 0), 0.5f, 0},
                          {centre + glm::vec2(0, -80), 0, -1},
                          {centre + glm::vec2(0, 95), 0, 1}};  // beyond the radius: clamped to 1
    for (const Case& c : cases) {
        // Every case presses at the centre first and moves in a later frame, so the stick is held
        // before it is deflected and no case inherits the one before.
        t->input().setMousePosition(centre);
        t->input().setMouseButton(0, true);
        t.frames(1);
        t->input().setMousePosition(c.at);
        t.frames(1);
        EXPECT_NEAR(t->input().getAxisRaw("Horizontal"), c.x, 1e-4) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(t->input().getAxisRaw("Vertical"), c.y, 1e-4) << c.at.x << "," << c.at.y;
        t->input().setMouseButton(0, false);
        t.frames(1);
        EXPECT_EQ(t->input().getAxisRaw("Vertical"), 0.0f) << "letting go centres the stick";
    }
    t->input().setMousePosition({1140, 110});
    t->input().setMouseButton(0, true);
    t.frames(1);
    EXPECT_TRUE(t->input().getButton("Jump")) << "a touch button holds its named button";
    t->input().setMouseButton(0, false);
    t.frames(1);
    EXPECT_FALSE(t->input().getButton("Jump"));
}

// A swipe drives "Mouse X" by the finger's movement in each frame (0.1 a canvas unit, as the
// mouse gives per pixel), and by nothing in a frame the finger rests.
TEST_F(Pointer, ASwipeDrivesMouseXByEachFramesMovement) {
    // 640 + 450 = 1090 and 360 + 200 = 560. The area is 300 wide, from 940 to 1240, and the steps
    // below end at 1135, so the finger never leaves it.
    const glm::vec2 at{1090, 560};  // the swipe area's centre
    t->input().setMousePosition(at);
    t->input().setMouseButton(0, true);
    t.frames(1);
    EXPECT_EQ(t->input().getAxisRaw("Mouse X"), 0.0f) << "a press alone turns nothing";
    struct Step {
        float dx, axis;
    };
    glm::vec2 p = at;
    // The steps add up in p, but the axis follows the last one alone. After +20 the step of -5
    // gives -0.5; measured from the press it would be 15 * 0.1 = 1.5.
    for (const Step& s : {Step{20, 2.0f}, Step{-5, -0.5f}, Step{0, 0.0f}, Step{30, 3.0f}}) {
        p.x += s.dx;
        t->input().setMousePosition(p);
        t.frames(1);
        EXPECT_NEAR(t->input().getAxisRaw("Mouse X"), s.axis, 1e-4) << "moved " << s.dx;
    }
    t->input().setMouseButton(0, false);
    t.frames(1);
    EXPECT_EQ(t->input().getAxisRaw("Mouse X"), 0.0f) << "lifted, it turns nothing";
}

}  // namespace
