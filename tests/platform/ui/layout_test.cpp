// Layout: anchors, pivots and stretches against screens of other shapes, the canvas scaler, and
// buttons' looks under the pointer.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/probe.h"
#include "support/screen_size.h"
#include "support/test_engine.h"

namespace {

using engine::Rect;

// Reference 1280 x 720, matched by height: the canvas is always 720 units tall and as wide as
// the screen's shape makes it.
constexpr const char* kLayout = R"({"objects": [
  {"name": "Log", "components": [{"type": "Probe", "label": "log", "updates": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": "UpperRight", "anchorMax": "UpperRight",
       "pivot": "UpperRight", "anchoredPosition": [-20, -10], "sizeDelta": [100, 50]},
       {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "corner"}]}]},
    {"name": "Edge", "components": [{"type": "RectTransform", "anchorMin": "LowerCenter", "anchorMax": "LowerCenter",
       "pivot": "LowerCenter", "anchoredPosition": [0, 30], "sizeDelta": [200, 40]}]},
    {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": "LowerLeft", "anchorMax": "UpperRight",
       "sizeDelta": [-40, -20]}]},
    {"name": "TopBar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
       "pivot": [0.5, 1], "anchoredPosition": [0, -5], "sizeDelta": [-20, 60]}],
     "children": [{"name": "Slot", "components": [{"type": "RectTransform", "anchorMin": "MiddleLeft",
       "anchorMax": "MiddleLeft", "pivot": "MiddleLeft", "anchoredPosition": [10, 0], "sizeDelta": [50, 40]}]}]},
    {"name": "Pivoted", "components": [{"type": "RectTransform", "pivot": "LowerLeft", "sizeDelta": [100, 50]}]},
    {"name": "Scaled", "scale": [2, 2, 1], "components": [{"type": "RectTransform", "anchorMin": "UpperRight",
       "anchorMax": "UpperRight", "pivot": "UpperRight", "anchoredPosition": [-20, -10], "sizeDelta": [100, 50]}]},
    {"name": "Insets", "components": [{"type": "RectTransform", "anchorMin": "LowerLeft", "anchorMax": "UpperRight",
       "pivot": [0.25, 0.75]}]}]}]})";

// Builds the scene above anew for each test. Rectangles are in canvas units with y growing upwards
// from the lower left corner, so the top edge of the canvas lies at 720.
class Layout : public ::testing::Test {
protected:
    void SetUp() override { t.live(kLayout); }
    // A false result from uiRectOf marks the test as failed but does not stop it, so the caller
    // goes on with a default rectangle and its comparisons may fail as well.
    Rect rectOf(const std::string& path) {
        Rect r;
        EXPECT_TRUE(engine::uiRectOf(t.at(path), r)) << path << " lies under the canvas";
        return r;
    }
    test::TestEngine t;
};

// Compares the four edges apart, so a failure shows which one moved. A thousandth of a canvas unit
// leaves room for float rounding.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3) << what;
}

TEST_F(Layout, CornersEdgesAndStretchesFollowTheScreenWhateverItsShape) {
    struct Screen {
        glm::vec2 pixels;
        // The height is fixed at 720, so the width is 720 times the screen's aspect: 800 / 600
        // gives 960 and 2340 / 1080 gives 1560.
        float width;  // of the canvas, in canvas units
    };
    // 4:3, 16:9 and 19.5:9 held sideways.
    for (const Screen s :
         {Screen{{800, 600}, 960}, Screen{{1280, 720}, 1280}, Screen{{2340, 1080}, 1560}}) {
        SCOPED_TRACE("screen " + std::to_string(int(s.pixels.x)) + "x" +
                     std::to_string(int(s.pixels.y)));
        test::ScreenSize screen(s.pixels);
        const float w = s.width;
        // Goes through the offset setters where the other objects take position and size from the
        // scene. The uneven pivot of (0.25, 0.75) must not shift the result.
        auto& insets = *t.at("Canvas/Insets").getComponent<engine::RectTransform>();
        insets.setOffsetMin({30, 20});
        insets.setOffsetMax({-30, -20});
        // The anchor is (w, 720). Adding (-20, -10) places the upper right pivot at (w - 20, 710),
        // and the size of 100 x 50 extends left and down from there.
        expectRect(rectOf("Canvas/Corner"), {w - 120, 660}, {w - 20, 710},
                   "a corner keeps its distance from the corner");
        // The lower centre pivot lies 30 above the bottom edge, so the 200 units of width spread
        // evenly around w / 2.
        expectRect(rectOf("Canvas/Edge"), {w / 2 - 100, 30}, {w / 2 + 100, 70},
                   "an edge's middle stays in the middle");
        // With the anchors in opposite corners, sizeDelta is added to the span between them: the
        // width is w - 40 and the height 700. The default pivot in the centre splits the
        // difference into 20 at each side and 10 above and below.
        expectRect(rectOf("Canvas/Fill"), {20, 10}, {w - 20, 710}, "a stretch keeps its insets");
        // The two axes work differently here: x stretches to w - 20, while both anchors have y =
        // 1, so 60 is the plain height. The top pivot sits at 720 - 5 = 715 and the bar reaches
        // down to 655.
        expectRect(rectOf("Canvas/TopBar"), {10, 655}, {w - 10, 715},
                   "a bar stretched along the top edge");
        // The bar's left edge is at 10 and its middle at (655 + 715) / 2 = 685. The slot therefore
        // starts at x = 20 and reaches 20 units above and below 685.
        expectRect(rectOf("Canvas/TopBar/Slot"), {20, 665}, {70, 705},
                   "a child lays out in its parent's rectangle");
        // The object names no anchors, and the default puts them in the centre, so its lower left
        // corner lands on (w / 2, 360).
        expectRect(rectOf("Canvas/Pivoted"), {w / 2, 360}, {w / 2 + 100, 410},
                   "the pivot is the point placed");
        // The same values as the corner button, but scaled by 2: the size grows to 200 x 100
        // around the pivot at (w - 20, 710), while the distance from the corner is not doubled.
        expectRect(rectOf("Canvas/Scaled"), {w - 220, 610}, {w - 20, 710},
                   "scaling keeps the pivot in place");
        expectRect(rectOf("Canvas/Insets"), {30, 20}, {w - 30, 700},
                   "offsets are the corners' distances from their anchors");
    }
}

TEST_F(Layout, ATapAtTheDrawnPlaceOfACornerButtonClicksItOnANarrowScreen) {
    test::ScreenSize screen({800, 600});
    // The corner button is (840, 660)-(940, 710) in canvas units; a canvas unit is 600/720 pixel.
    const float s = 600.0f / 720.0f;
    // Aims at the middle of the button, which is about (741.7, 570.8) in pixels. Mouse positions
    // are pixels, so a hit test that skipped the conversion to canvas units would look in the
    // wrong place.
    t->input().setMousePosition(glm::vec2(890, 685) * s);
    // The press and the release each get a frame of their own, so the input is seen going down and
    // then up; the click is expected once the button is let go.
    t->input().setMouseButton(0, true);
    t.frames(1);
    t->input().setMouseButton(0, false);
    t.frames(1);
    EXPECT_EQ(t.at("Log").getComponent<test::Probe>()->label, "corner");
}

// A phone of 844 x 390 CSS pixels at pixel ratio 3, its notch on the left (47 CSS pixels) and its
// home indicator at the bottom (21): 141 and 63 pixels, 86.77 and 38.77 canvas units at 1.625
// pixels a unit.
TEST(SafeArea, CornersAndEdgesKeepClearOfTheNotchWhileBackdropsStillCoverIt) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Log", "components": [{"type": "Probe", "label": "log", "updates": false}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": "UpperLeft", "anchorMax": "UpperLeft",
           "pivot": "UpperLeft", "anchoredPosition": [16, -10], "sizeDelta": [80, 80]}]},
        {"name": "Coins", "components": [{"type": "RectTransform", "anchorMin": "UpperRight", "anchorMax": "UpperRight",
           "pivot": "UpperRight", "anchoredPosition": [-20, -10], "sizeDelta": [100, 50]}]},
        {"name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
           "pivot": [0.5, 0], "sizeDelta": [0, 40]}]},
        {"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": "LowerLeft", "anchorMax": "UpperRight",
           "sizeDelta": [0, 0]}],
         "children": [
           {"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": "LowerLeft", "anchorMax": "LowerLeft",
              "pivot": "LowerLeft", "anchoredPosition": [20, 20], "sizeDelta": [100, 100]},
              {"type": "Button", "onClick": [{"target": "Log", "call": "Probe.Say", "arg": "stick"}]}]}]}]}]})");
    // 844 x 3 by 390 x 3 pixels. Matched by height, that gives 1170 / 720 = 1.625 pixels a unit.
    test::ScreenSize screen({2532, 1170});
    // The order is left, right, bottom, top, so only the left and the bottom are inset here.
    test::SafeInsets notch({141, 0, 63, 0});
    // The screen's width and the two insets in canvas units, about 1558.15, 86.77 and 38.77. The
    // expected rectangles are built from them so that they carry no rounded numbers.
    const float w = 2532.0f / 1.625f, l = 141.0f / 1.625f, b = 63.0f / 1.625f;
    auto rectOf = [&](const std::string& path) {
        Rect r;
        EXPECT_TRUE(engine::uiRectOf(t.at(path), r)) << path;
        return r;
    };
    // The left anchor moves in to l, so the button starts at about 102.77. There is no inset at
    // the top, so its upper edge stays at 710.
    expectRect(rectOf("Canvas/Pause"), {l + 16, 630}, {l + 96, 710},
               "the pause button clears the notch");
    expectRect(rectOf("Canvas/Coins"), {w - 120, 660}, {w - 20, 710}, "no inset on the right");
    // Centre anchors mean the centre of the safe part, about (822.46, 379.38), and not that of the
    // whole canvas at (779.08, 360).
    expectRect(rectOf("Canvas/Centre"), {(l + w) / 2 - 100, (b + 720) / 2 - 50},
               {(l + w) / 2 + 100, (b + 720) / 2 + 50}, "the middle of what can be seen");
    // Stretched along one axis only, the bar counts as content: it starts at l, not at 0, and
    // rests on b.
    expectRect(rectOf("Canvas/Bar"), {l, b}, {w, b + 40}, "a bar along one edge keeps inside");
    // Stretched along both axes with nothing taken off, the layer is measured against the whole
    // canvas, notch included.
    expectRect(rectOf("Canvas/Dim"), {0, 0}, {w, 720}, "a layer over everything covers the notch");
    // The parent reaches (0, 0), yet the stick is placed from (l, b). A full-screen layer must not
    // draw its children under the notch with it.
    expectRect(rectOf("Canvas/Dim/Stick"), {l + 20, b + 20}, {l + 120, b + 120},
               "its children lay out in the safe part");

    // A tap where the stick is drawn reaches it: hits and drawing share one layout.
    t->input().setMousePosition(glm::vec2(l + 70, b + 70) * 1.625f);
    // The tap lies at (l + 70, b + 70), the middle of the stick, or (254.75, 176.75) in pixels. A
    // hit test that ignored the insets would look for the stick between 20 and 120 across, and the
    // tap at about 156.8 would miss it.
    t->input().setMouseButton(0, true);
    t.frames(1);
    t->input().setMouseButton(0, false);
    t.frames(1);
    EXPECT_EQ(t.at("Log").getComponent<test::Probe>()->label, "stick");
}

TEST(SafeArea, InsetsThatCannotBeSoAreMended) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
    t.frames(1);
    const engine::Canvas& canvas = *t.at("Canvas").getComponent<engine::Canvas>();
    test::ScreenSize screen({1280, 720});
    {
        // The braces limit how long these insets last: they end with this object, and the last
        // check of the test relies on that.
        test::SafeInsets nonsense({-30, std::nanf(""), 1e9f, 200});
        const engine::SafeInsets seen = engine::safeInsets();
        EXPECT_EQ(seen.left, 0.0f) << "no negative inset";
        EXPECT_EQ(seen.right, 0.0f) << "not a number reads as none";
        EXPECT_EQ(seen.top, 200.0f);
        // The bottom inset alone is far taller than the screen, and the top adds 200 more.
        // Subtracting both as they are would put the lower edge above the upper one, so the result
        // has to be held within 0 to 720 and in order.
        const Rect r = canvas.safeRect({1280, 720});
        EXPECT_LE(r.min.y, r.max.y) << "insets beyond the screen leave a line, not a rectangle "
                                       "turned inside out";
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max.y, 720.0f);
    }
    // Asks the same canvas again, so the safe part must follow the present insets and not a
    // rectangle kept from the earlier call.
    const Rect r = canvas.safeRect({1280, 720});
    expectRect(r, {0, 0}, {1280, 720}, "the insets are put back");
}

TEST(CanvasScaler, MapsTheReferenceResolutionOntoTheScreenAsItsModeSays) {
    using engine::ScreenMatchMode;
    // The expected scale is worked out from two ratios, the screen's width over 1280 and its
    // height over 720.
    struct Case {
        ScreenMatchMode mode;
        float match;
        glm::vec2 screen;
        float scale;  // screen pixels per canvas unit
    };
    // A match of 1 takes the height ratio and 0 the width ratio. At 0.5 on 2560 x 360 the ratios
    // are 2 and 0.5, and the blend must be 1: the geometric mean, where a plain average would give
    // 1.25. Expand takes the smaller ratio and Shrink the larger: for 800 x 600 these are 0.625
    // and about 0.833.
    const Case cases[] = {
        {ScreenMatchMode::MatchWidthOrHeight, 1.0f, {800, 600}, 600.0f / 720},
        {ScreenMatchMode::MatchWidthOrHeight, 0.0f, {800, 600}, 800.0f / 1280},
        {ScreenMatchMode::MatchWidthOrHeight, 1.0f, {2340, 1080}, 1.5f},
        {ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {2560, 360},
         1.0f},  // twice as wide, half as tall
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1280, 720}, 1.0f},
        {ScreenMatchMode::Expand, 0.0f, {800, 600}, 800.0f / 1280},
        {ScreenMatchMode::Expand, 0.0f, {2340, 1080}, 1.5f},
        {ScreenMatchMode::Shrink, 0.0f, {800, 600}, 600.0f / 720},
        {ScreenMatchMode::Shrink, 0.0f, {2340, 1080}, 2340.0f / 1280},
    };
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}]}]})");
    // One canvas serves all the cases, with its mode and match changed in place, so a result must
    // follow the current fields and the screen passed in.
    auto& canvas = *t.at("Canvas").getComponent<engine::Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + ", match " + std::to_string(c.match) +
                     ", screen " + std::to_string(int(c.screen.x)) + "x" +
                     std::to_string(int(c.screen.y)));
        canvas.screenMatchMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-4);
        // The canvas is the screen divided by the scale. Expand on 800 x 600 gives 1280 x 960: the
        // width fits exactly and the height has room to spare.
        const Rect r = canvas.canvasRect(c.screen);
        EXPECT_NEAR(r.size().x, c.screen.x / c.scale, 1e-2);
        if (c.mode == ScreenMatchMode::Expand) {
            EXPECT_GE(r.size().x, 1280 - 1e-2) << "the reference fits on the screen";
            EXPECT_GE(r.size().y, 720 - 1e-2);
        }
        if (c.mode == ScreenMatchMode::Shrink) {
            EXPECT_LE(r.size().x, 1280 + 1e-2) << "the reference covers the screen";
            EXPECT_LE(r.size().y, 720 + 1e-2);
        }
        // Converting a pixel to the canvas and back must return it, which fails if the two
        // directions use different scales.
        const glm::vec2 p = canvas.screenToCanvas({100, 50}, c.screen);
        EXPECT_NEAR(canvas.canvasToScreen(p, c.screen).x, 100, 1e-3);
    }
}

TEST(CanvasScaler, ReadsItsModeFromTheSceneAndMendsValuesItCannotUse) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Wide", "components": [{"type": "Canvas", "screenMatchMode": "Expand"}]},
      {"name": "Flat", "components": [{"type": "Canvas", "referenceResolution": [1280, 0], "matchWidthOrHeight": 1.5}]}]})");
    // The scene gives no reference resolution, so the default of 1280 x 720 applies, and Expand
    // takes the smaller ratio, 800 / 1280 = 0.625.
    EXPECT_NEAR(t.at("Wide").getComponent<engine::Canvas>()->scaleFactor({800, 600}), 0.625f, 1e-5);
    // A reference height of 0 would make the height ratio a division by zero, so it is replaced at
    // load. The match of 1.5 goes to the nearest end of its range, 1. Both repairs are logged with
    // the object's name, so the scene can be corrected.
    const auto& flat = *t.at("Flat").getComponent<engine::Canvas>();
    EXPECT_EQ(flat.referenceResolution, glm::vec2(1280, 720));
    EXPECT_EQ(flat.matchWidthOrHeight, 1.0f);
    EXPECT_TRUE(engine::Log::contains(
        "Canvas on 'Flat' needs a referenceResolution above 0 by 0; using 1280 x 720"));
    EXPECT_TRUE(
        engine::Log::contains("Canvas on 'Flat' has matchWidthOrHeight outside 0 to 1; clamped"));
}

TEST(RectPoints, ANameThatIsNoPointIsAnErrorListingTheNames) {
    test::TestEngine t;
    // The scene is passed as text, so no file called bad.json is needed.
    engine::SceneBuilder builder(t->world(), "bad.json", "bad", -1,
                                 R"({"objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [{"name": "A",
        "components": [{"type": "RectTransform", "anchorMin": "TopRight"}]}]}]})");
    // Reaching FAIL means that the bad name was accepted. Only SceneFileError is caught, so an
    // error of another type fails the test too.
    try {
        builder.buildAll();
        FAIL() << "an unknown point name must not build";
    } catch (const engine::SceneFileError& e) {
        // Searches within the message, so what stands around this part may change. The part itself
        // must give the object's path, the component, the field, the accepted names and the value
        // found.
        EXPECT_NE(std::string(e.what()).find(
                      "object 'Canvas/A', component RectTransform, field 'anchorMin': expected [x, "
                      "y] as fractions of "
                      "the rectangle, or one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
                      "MiddleCenter, "
                      "MiddleRight, LowerLeft, LowerCenter, LowerRight, got \"TopRight\""),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(Layout,
       AButtonLooksHighlightedUnderThePointerPressedWhileHeldOnItAndDisabledWhenNotInteractable) {
    auto& button = *t.at("Canvas/Corner").getComponent<engine::Button>();
    // On a canvas 1280 wide the corner button covers (1160, 660) to (1260, 710), so the first
    // point is on it. The second is the middle of the canvas, where no button lies.
    const glm::vec2 on{1190, 685}, off{640, 360};
    // Moves the mouse and asks at once what lies under it, without running a frame. The button is
    // told whether it is the target; whether it is being held was settled by the last frame.
    auto lookAt = [&](glm::vec2 at) {
        t->input().setMousePosition(at);
        engine::Component* under = t->pointer().targetAt(t->world(), at);
        return button.state(under == &button);
    };
    EXPECT_EQ(lookAt(off), engine::ButtonState::Normal);
    EXPECT_EQ(lookAt(on), engine::ButtonState::Highlighted);
    // The frame is needed for the press to be taken up. The mouse still lies on the button from
    // the check before, so the press begins there.
    t->input().setMouseButton(0, true);
    t.frames(1);
    EXPECT_EQ(lookAt(on), engine::ButtonState::Pressed);
    EXPECT_EQ(lookAt(off), engine::ButtonState::Normal) << "dragged off, the press would not click";
    // The last look left the mouse off the button, so the release happens away from it. The press
    // must be forgotten all the same, or the next look would still find the button pressed.
    t->input().setMouseButton(0, false);
    t.frames(1);
    EXPECT_EQ(lookAt(on), engine::ButtonState::Highlighted);
    // Disabled has to win over the pointer: the mouse is on the button and nothing else has
    // changed.
    button.interactable = false;
    EXPECT_EQ(lookAt(on), engine::ButtonState::Disabled);

    // Tints multiply the image's colour; above 1 they brighten, and no channel leaves 0 to 1.
    button.interactable = true;
    const engine::Color dark{0.2f, 0.4f, 0.8f, 1.0f};
    // The pointer is over the button and nothing is held, so the highlight tint applies. It
    // brightens by 1.5: red goes from 0.2 to 0.3, and blue would reach 1.2.
    const engine::Color lit = button.tinted(dark, true);
    EXPECT_NEAR(lit.r, 0.3f, 1e-5);
    EXPECT_NEAR(lit.b, 1.0f, 1e-5) << "1.2 is kept to 1";
    // Compared exactly, so the normal look must leave the colour untouched.
    EXPECT_EQ(button.tinted(dark, false), dark);
}

}  // namespace

// The canvases that draw and take the pointer, in draw order: by sort order, then in scene order;
// an inactive one is left out until it is switched on, a destroyed one once it is gone, a canvas
// inside another only when asked for all of them; another scene's canvases never come in.
TEST(ActiveCanvases, ComeInDrawOrderFromTheCanvasesAliveAsTheSceneChanges) {
    test::TestEngine t;
    // A and E share the default sort order, so their place in the scene decides between them. C
    // sits two levels below B, with a plain object in between, so being nested must be found
    // through any ancestor and not just the parent. D starts switched off.
    engine::Scene& scene = t.live(R"({"objects": [
      {"name": "A", "components": [{"type": "Canvas"}]},
      {"name": "B", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
        {"name": "Plain", "children": [{"name": "C", "components": [{"type": "Canvas", "sortOrder": -5}]}]}]},
      {"name": "Holder", "children": [{"name": "D", "active": false, "components": [{"type": "Canvas"}]},
                                      {"name": "E", "components": [{"type": "Canvas"}]}]},
      {"name": "F", "components": [{"type": "Canvas", "sortOrder": 2}]}]})");
    t.frames(1);
    // Joins the one-letter names in the order returned, so a single comparison checks both which
    // canvases come and in what order.
    auto names = [&](bool outermost) {
        std::string s;
        for (engine::Canvas* c : engine::activeCanvases(scene, outermost)) s += c->object().name();
        return s;
    };
    struct Case {
        const char* step;
        // A std::function, because each lambda below has a type of its own and they share one
        // array.
        std::function<void()> change;
        const char* outermost;
        const char* all;
    };
    engine::World& world = t->world();
    // The steps add up, each starting from the scene the one before left, so their order matters.
    // As loaded, B at -1 comes before A and E at 0 and F at 2, while C at -5 leads the full list.
    // Switching B off takes C out as well, although C itself is still switched on.
    const Case cases[] = {
        {"as loaded", [] {}, "BAEF", "CBAEF"},
        {"D switched on", [&] { world.findPath("Holder/D")->setActive(true); }, "BADEF", "CBADEF"},
        {"B switched off", [&] { world.findPath("B")->setActive(false); }, "ADEF", "ADEF"},
        {"A destroyed", [&] { world.destroy(*world.findPath("A")); }, "DEF", "DEF"},
        {"F's sort order below the others",
         [&] { world.findPath("F")->getComponent<engine::Canvas>()->sortOrder = -1; }, "FDE",
         "FDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.change();
        // Runs a frame between the change and the check, so that a change which takes effect
        // during the frame is covered too.
        t.frames(1);
        EXPECT_EQ(names(true), c.outermost);
        EXPECT_EQ(names(false), c.all);
    }
    // A second engine alive beside the first, with a canvas of its own. Each scene must list its
    // own canvases: G stays out of the first list, and the second holds G alone.
    test::TestEngine other;
    engine::Scene& elsewhere =
        other.live(R"({"objects": [{"name": "G", "components": [{"type": "Canvas"}]}]})");
    other.frames(1);
    EXPECT_EQ(names(true), "FDE") << "another world's canvases stay in their own scene";
    EXPECT_EQ(engine::activeCanvases(elsewhere, true).size(), 1u);
}
