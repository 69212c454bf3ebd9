#pragma once
// Draws every canvas of the running scene through Dear ImGui draw lists, scaled to the window:
// images (stock sprites or solid, with tint, fill, rounded corners and an outline), text with size
// and alignment, buttons tinted by their state (normal, under the pointer, pressed, disabled),
// toggles (a wide one as a switch), sliders, scroll panels (clipped), touch controls; panels
// mid-animation are drawn where they are; then the screen overlay the engine provides (the ads,
// painter.h), over everything. Needs a current GL context; the developer overlay
// toggles with F3, the stats overlay with F2 (or its setting).
#include <set>
#include <string>

#include <glm/glm.hpp>

struct ImFont;

namespace engine {

class Runtime;

// What the stats overlay shows of a frame.
struct FrameStats {
    float frameMs = 0.0f;  // the wall time since the last frame's start
    int drawCalls = 0;
    long triangles = 0;
    double physicsMs = 0.0;  // spent stepping the physics world since the last frame
    glm::ivec2 scene{0, 0};  // the 3D scene's resolution
    bool automatic = true;   // chosen by the automatic mode
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init();
    void render(Runtime& engine, glm::ivec2 viewport, const FrameStats& stats);
    bool overlay = false;
    const std::string& fontName() const { return fontName_; }

private:
    ImFont* font_ = nullptr;
    std::string fontName_;
    bool initialised_ = false;
    std::set<std::string> missingSprites_;  // told once each
    // The overlays' figures, smoothed so they can be read.
    float frameMs_ = 0.0f, physicsShare_ = 0.0f;
};

}  // namespace engine
