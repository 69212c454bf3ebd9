// Draws a small scene offscreen through the real window and renderers and reads the pixels back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/geometry/primitive_mesh.h"
#include "platform/render/gl.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/window/window.h"
#include "support/gl_drivers.h"
#include "support/test_engine.h"

namespace {

// A red box before the camera, white text in the top-left, a green bar half filled at the bottom,
// all on a dark blue clear colour.
const char* kRenderScene = R"({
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
// 2): one shader source serves both. At half scale the 3D scene is drawn at 640 x 360 and stretched
// over the screen, and the UI stays at the screen's resolution: the same pixels of text and bar.
struct Context {
    bool gles;
    float scale;
};
class OffscreenContexts : public ::testing::TestWithParam<Context> {
protected:
    void TearDown() override { engine::RenderSettings::sceneScale = 0.0f; }
};

TEST_P(OffscreenContexts, DrawsTheBoxTheTextAndTheHalfFilledImage) {
    test::keepGlDriversLoaded();
    test::TestEngine t;
    t.live(kRenderScene);
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    options.gles = GetParam().gles;
    engine::RenderSettings::sceneScale = GetParam().scale;
    ASSERT_TRUE(window.open(options, t->runtime()))
        << "no offscreen GL context (Mesa's EGL is installed by tools/setup.sh)";
    ASSERT_EQ(engine::glesContext(), GetParam().gles) << "the context is not of the kind asked for";
    t.frames(1);
    window.render(t->runtime(), 16.0f);
    Frame f;
    ASSERT_TRUE(window.readPixels(f.rgba, f.size));
    ASSERT_EQ(f.size, glm::ivec2(1280, 720));
    EXPECT_EQ(window.sceneSize(), glm::ivec2(glm::vec2(1280, 720) * GetParam().scale));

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

INSTANTIATE_TEST_SUITE_P(Rendering, OffscreenContexts,
                         ::testing::Values(Context{false, 1.0f}, Context{true, 1.0f},
                                           Context{false, 0.5f}, Context{true, 0.5f}),
                         [](const ::testing::TestParamInfo<Context>& info) {
                             return std::string(info.param.gles ? "OpenGLES3" : "OpenGL33Core") +
                                    (info.param.scale < 1.0f ? "AtHalfScale" : "");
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

// ---------------------------------------------------------------- batches, faces and normals

// One offscreen window for a test's scenes, and what the last frame drew.
struct Offscreen {
    test::TestEngine& t;
    engine::Window window;
    explicit Offscreen(test::TestEngine& engine) : t(engine) {
        test::keepGlDriversLoaded();
        engine::WindowOptions options;
        options.offscreen = true;
        ok = window.open(options, t->runtime());
    }
    bool ok = false;
    Frame draw() {
        t.frames(1);
        window.render(t->runtime(), 16.0f);
        Frame f;
        EXPECT_TRUE(window.readPixels(f.rgba, f.size));
        return f;
    }
    const engine::Renderer& renderer() const { return window.renderer(); }
};

// The camera at (5, 0, 5) looks along -x, at whatever stands at (0, 0, 5) or round itself; the
// light shines along -x too, onto the faces the camera sees, with no ambient light: a face lit
// head-on is white (255), one lit at an angle darker, one facing away black, and where nothing is
// drawn the clear colour is blue.
std::string facingScene(const std::string& objects) {
    return R"({"objects": [
      {"name": "Camera", "position": [5, 0, 5], "rotation": [0, -90, 0], "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1], "fog": false}]},
      {"name": "Light", "rotation": [0, -90, 0], "components": [{"type": "Light", "color": [1, 1, 1, 1], "ambient": [0, 0, 0, 1]}]},
      )" + objects +
           "]}";
}

// Back faces are culled with the winding right under the view's mirror and the object's own; the
// normals come right under any scale.
TEST(OffscreenRendering, FacesAreCulledByTheirWindingAndLitByTheirTrueNormals) {
    struct Case {
        const char* what;
        std::string objects;
        std::function<bool(const unsigned char*)> seen;
        const char* expected;
    };
    auto litHeadOn = [](const unsigned char* p) { return p[0] > 245 && p[2] > 245; };
    auto clear = [](const unsigned char* p) { return p[0] < 10 && p[2] > 245; };
    auto black = [](const unsigned char* p) { return p[0] < 10 && p[2] < 10; };
    const Case cases[] = {
        {"a box seen from outside",
         R"({"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshRenderer"}]})",
         litHeadOn, "its near face, lit head-on"},
        {"a box the camera is inside",
         R"({"name": "Box", "position": [5, 0, 5], "scale": [10, 10, 10], "components": [{"type": "MeshRenderer"}]})",
         clear, "nothing: every face turns its back to the camera"},
        {"a mirrored box seen from outside",
         R"({"name": "Box", "position": [0, 0, 5], "scale": [-1, 1, 1], "components": [{"type": "MeshRenderer"}]})",
         litHeadOn, "its near face, lit head-on (its winding and its normals both mirrored)"},
        {"a mirrored box the camera is inside",
         R"({"name": "Box", "position": [5, 0, 5], "scale": [-10, 10, 10], "components": [{"type": "MeshRenderer"}]})",
         clear, "nothing"},
        {"a plane seen from behind",
         R"({"name": "Plane", "position": [0, 0, 5], "rotation": [0, 0, 90], "scale": [0.1, 0.1, 0.1], "components": [{"type": "MeshRenderer", "mesh": "Plane"}]})",
         black, "its back, unlit: a plane shows from both sides"},
    };
    test::TestEngine t;
    t.live(facingScene("{\"name\": \"Nothing\"}"));
    Offscreen screen(t);
    ASSERT_TRUE(screen.ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.live(facingScene(c.objects));
        const Frame f = screen.draw();
        const unsigned char* p = f.at(640, 360);
        EXPECT_TRUE(c.seen(p)) << "expected " << c.expected << "; the centre is " << int(p[0])
                               << ", " << int(p[1]) << ", " << int(p[2]);
    }

    // A box turned by 45 degrees under a parent's stretch along y: its faces' normals lean
    // towards the camera by far more than the stretched faces seem to (the inverse transpose, not
    // the model matrix): lit at 0.95 of head-on, where the model's own matrix would give 0.32.
    t.live(
        facingScene(R"({"name": "Stretch", "position": [0, 0, 5], "scale": [1, 3, 1], "children": [
          {"name": "Box", "rotation": [0, 0, 45], "components": [{"type": "MeshRenderer"}]}]})"));
    const Frame f = screen.draw();
    EXPECT_NEAR(f.at(640, 300)[0], 0.949 * 255, 4);
}

// Instances of one mesh and look are one draw call however many there are, each in its own place
// and colour; another mesh or texture is another call; what is behind the camera is not drawn.
TEST(OffscreenRendering, OneDrawCallPerMeshAndLookHoweverManyInstances) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1], "fog": false}]},
      {"name": "Light", "components": [{"type": "Light", "intensity": 0, "ambient": [1, 1, 1, 1]}]},
      {"name": "Red", "position": [-1.2, 0, 5], "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
      {"name": "Green", "position": [1.2, 0, 5], "components": [{"type": "MeshRenderer", "color": [0, 1, 0, 1]}]},
      {"name": "Crate", "position": [0, 1.5, 5], "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "material": "Crate"}]},
      {"name": "Ball", "position": [0, -1.5, 5], "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]},
      {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshRenderer"}]},
      {"name": "FarAside", "position": [100, 0, 5], "components": [{"type": "MeshRenderer"}]}]})");
    Offscreen screen(t);
    ASSERT_TRUE(screen.ok);
    const Frame f = screen.draw();
    // +x is to the right on the screen; each instance keeps its own colour.
    const unsigned char* left = f.at(490, 360);
    const unsigned char* right = f.at(790, 360);
    EXPECT_TRUE(left[0] > 245 && left[1] < 10) << "Red on the left";
    EXPECT_TRUE(right[1] > 245 && right[0] < 10) << "Green on the right";
    EXPECT_EQ(screen.renderer().drawCalls(), 3) << "plain boxes, crates, spheres";
    EXPECT_EQ(screen.renderer().drawn(), 4);
    EXPECT_EQ(screen.renderer().culled(), 2) << "the box behind the camera and the one far aside";

    engine::World& world = t->world();
    const engine::SceneObject& red = *world.findPath("Red");
    for (int i = 0; i < 300; ++i)
        world.instantiate(red, glm::vec3(float(i % 20) - 10.0f, float(i / 20) - 7.0f, 30.0f));
    screen.draw();
    EXPECT_EQ(screen.renderer().drawCalls(), 3) << "300 more boxes, no more draw calls";
    EXPECT_EQ(screen.renderer().drawn(), 304);
    const long sphere = long(engine::makeMesh(engine::PrimitiveMesh::Sphere).indices.size() / 3);
    EXPECT_EQ(screen.renderer().triangles(), 303 * 12 + sphere);
}

// Transparent things blend over everything opaque, the farthest first, whatever the scene's order
// of them: half-transparent red before half-transparent blue before opaque white gives
// (0.75, 0.25, 0.5); the other order would give (0.5, 0.25, 0.75).
TEST(OffscreenRendering, TransparentThingsBlendBackToFrontOverTheOpaqueOnes) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1], "fog": false}]},
      {"name": "Light", "components": [{"type": "Light", "intensity": 0, "ambient": [1, 1, 1, 1]}]},
      {"name": "Red", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 0.5]}]},
      {"name": "Blue", "position": [0, 0, 7], "components": [{"type": "MeshRenderer", "color": [0, 0, 1, 0.5]}]},
      {"name": "White", "position": [0, 0, 10], "scale": [6, 6, 1], "components": [{"type": "MeshRenderer"}]}]})");
    Offscreen screen(t);
    ASSERT_TRUE(screen.ok);
    const Frame f = screen.draw();
    const unsigned char* p = f.at(640, 360);
    EXPECT_NEAR(p[0], 0.75 * 255, 3);
    EXPECT_NEAR(p[1], 0.25 * 255, 3);
    EXPECT_NEAR(p[2], 0.5 * 255, 3);
    EXPECT_EQ(screen.renderer().drawCalls(), 2)
        << "the opaque box, then the two transparent boxes in one call, farthest first";
}

}  // namespace
