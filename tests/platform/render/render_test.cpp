// Draws a small scene offscreen through the real window and renderers and reads the pixels back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/gl.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/window/window.h"
#include "support/gl_drivers.h"
#include "support/test_engine.h"

namespace {

// A red box before the camera, white text in the top-left, a green bar half filled at the bottom,
// all on a dark blue clear colour.
const char* kScene = R"({
  "objects": [
    {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0.1, 0.1, 0.3, 1], "fog": false}]},
    {"name": "Light", "rotation": [30, 0, 0], "components": [{"type": "Light"}]},
    {"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [1, 0, 0, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 250], "sizeDelta": [300, 60]},
                                       {"type": "Text", "text": "HELLO", "fontSize": 40, "color": [1, 1, 1, 1]}]},
      {"name": "Bar", "components": [{"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [400, 40]},
                                     {"type": "Image", "color": [0, 1, 0, 1], "fillAmount": 0.5}]}
    ]}
  ]
})";

struct Frame {
    std::vector<unsigned char> rgba;
    glm::ivec2 size{0, 0};
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size.x + x) * 4]; }
    // Pixels in [x0, x1) x [y0, y1) (top-left origin) for which the test holds.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool isWhite(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool isGreen(const unsigned char* p) {
    return p[1] > 200 && p[0] < 60 && p[2] < 60;
}

// The same frame through an OpenGL 3.3 core context and an OpenGL ES 3.0 one (the browser's WebGL
// 2): one shader source serves both.
class OffscreenContexts : public ::testing::TestWithParam<bool> {};

TEST_P(OffscreenContexts, DrawsTheBoxTheTextAndTheHalfFilledImage) {
    test::keepGlDriversLoaded();
    test::TestEngine t;
    t.live(kScene);
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    options.gles = GetParam();
    ASSERT_TRUE(window.open(options, t->runtime()))
        << "no offscreen GL context (Mesa's EGL is installed by tools/setup.sh)";
    ASSERT_EQ(engine::glesContext(), GetParam()) << "the context is not of the kind asked for";
    t.frames(1);
    window.render(t->runtime(), 16.0f);
    Frame f;
    ASSERT_TRUE(window.readPixels(f.rgba, f.size));
    ASSERT_EQ(f.size, glm::ivec2(1280, 720));

    const unsigned char* centre = f.at(640, 360);
    EXPECT_GT(centre[0], 100) << "the lit red box fills the centre";
    EXPECT_LT(centre[1], 40);
    EXPECT_LT(centre[2], 40);
    const unsigned char* corner = f.at(1200, 400);
    EXPECT_NEAR(corner[2], 0.3 * 255, 3) << "the clear colour around it";

    // The text's rectangle is centred at (240, 110) on screen; an empty one of the same size beside
    // it.
    EXPECT_GT(f.count(90, 80, 390, 140, isWhite), 200)
        << "glyph pixels inside the text's rectangle";
    EXPECT_EQ(f.count(890, 80, 1190, 140, isWhite), 0);

    // The bar spans x 440..840 at y 590..630; filled from the left to half its width.
    const int filledLeft = f.count(442, 595, 638, 625, isGreen);
    EXPECT_EQ(filledLeft, (638 - 442) * (625 - 595)) << "the left half is filled";
    EXPECT_EQ(f.count(642, 595, 838, 625, isGreen), 0) << "the right half is empty";
}

INSTANTIATE_TEST_SUITE_P(Rendering, OffscreenContexts, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenGLES3" : "OpenGL33Core";
                         });

// Two buttons of the same colour: the one under the pointer lights up, and darkens while held.
TEST(OffscreenRendering, AButtonUnderThePointerIsDrawnBrighterAndDarkerWhilePressed) {
    test::keepGlDriversLoaded();
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1], "fog": false}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [200, 100]},
                                     {"type": "Image", "color": [0.2, 0.2, 0.5, 1]}, {"type": "Button"}]},
        {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [200, 100]},
                                     {"type": "Image", "color": [0.2, 0.2, 0.5, 1]}, {"type": "Button"}]}]}]})");
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    ASSERT_TRUE(window.open(options, t->runtime()));
    // Image rows run top to bottom; the buttons' centres are at (440, 360) and (840, 360).
    auto blueAt = [&](int x) {
        window.render(t->runtime(), 16.0f);
        Frame f;
        EXPECT_TRUE(window.readPixels(f.rgba, f.size));
        return int(f.at(x, 360)[2]);
    };
    t->input().setMousePosition({440, 360});
    t.frames(1);
    EXPECT_NEAR(blueAt(840), 0.5 * 255, 3) << "the button away from the pointer keeps its colour";
    EXPECT_NEAR(blueAt(440), 0.75 * 255, 3) << "the button under the pointer is lit";
    t->input().setMouseButton(0, true);
    t.frames(1);
    EXPECT_NEAR(blueAt(440), 0.3 * 255, 3) << "held down, it darkens";
    t->input().setMouseButton(0, false);
    t.frames(1);
    EXPECT_NEAR(blueAt(440), 0.75 * 255, 3);
}

// Every stock sprite, each in a cell of its own on black: each draws in its cell (so none lacks
// its drawing) and nothing of it spills past the cell's edges. A name that is no stock sprite,
// set from code, draws nothing and says so once.
TEST(OffscreenRendering, EveryStockSpriteDrawsInsideItsRectangleOnly) {
    test::keepGlDriversLoaded();
    test::TestEngine t;
    constexpr int kColumns = 8, kCell = 150, kSide = 110;
    nlohmann::json cells = nlohmann::json::array();
    int i = 0;
    for (const engine::StockSprite& s : engine::stockSprites()) {
        const int x = (i % kColumns) * kCell + kCell / 2, y = (i / kColumns) * kCell + kCell / 2;
        ++i;
        cells.push_back({{"name", s.name},
                         {"components",
                          {{{"type", "RectTransform"},
                            {"anchorMin", "UpperLeft"},
                            {"anchorMax", "UpperLeft"},
                            {"anchoredPosition", {x, -y}},
                            {"sizeDelta", {kSide, kSide}}},
                           {{"type", "Image"}, {"sprite", s.name}}}}});
    }
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Camera"},
           {"components", {{{"type", "Camera"}, {"clearColor", {0, 0, 0, 1}}, {"fog", false}}}}},
          {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", cells}}}}};
    t.live(scene.dump());
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    ASSERT_TRUE(window.open(options, t->runtime()));
    t.frames(1);
    window.render(t->runtime(), 16.0f);
    Frame f;
    ASSERT_TRUE(window.readPixels(f.rgba, f.size));
    auto lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 30; };
    i = 0;
    for (const engine::StockSprite& s : engine::stockSprites()) {
        SCOPED_TRACE(std::string(s.name));
        const int x0 = (i % kColumns) * kCell + (kCell - kSide) / 2,
                  y0 = (i / kColumns) * kCell + (kCell - kSide) / 2;
        ++i;
        EXPECT_GT(f.count(x0, y0, x0 + kSide, y0 + kSide, lit), kSide * kSide / 20)
            << "the sprite draws";
        const int margin = (kCell - kSide) / 2 - 2;
        EXPECT_EQ(
            f.count(x0 - margin, y0 - margin, x0 - 1, y0 + kSide + margin, lit) +
                f.count(x0 + kSide + 1, y0 - margin, x0 + kSide + margin, y0 + kSide + margin, lit),
            0)
            << "nothing beside its rectangle";
    }

    t.at("Canvas/coin").getComponent<engine::Image>()->sprite = "no such sprite";
    engine::Log::clear();
    window.render(t->runtime(), 16.0f);
    window.render(t->runtime(), 16.0f);
    ASSERT_TRUE(window.readPixels(f.rgba, f.size));
    EXPECT_EQ(f.count(20, 20, 130, 130, lit), 0);
    EXPECT_EQ(engine::Log::count("no stock sprite \"no such sprite\" to draw on 'Canvas/coin'"), 1);
}

}  // namespace
