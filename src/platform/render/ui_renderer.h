#pragma once
// Draws every canvas of the running scene through Dear ImGui draw lists, scaled to the window:
// images (stock sprites or solid, with tint, fill, rounded corners and an outline), text with size
// and alignment, buttons tinted by their state (normal, under the pointer, pressed, disabled),
// toggles (a wide one as a switch), sliders, scroll panels (clipped), touch controls; panels
// mid-animation are drawn where they are. Needs a current GL context; the developer overlay
// toggles with F3.
#include <set>
#include <string>

#include <glm/glm.hpp>

struct ImFont;

namespace engine {

class Runtime;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init();
    void render(Runtime& engine, glm::ivec2 viewport, float frameMs);
    bool overlay = false;
    const std::string& fontName() const { return fontName_; }

private:
    ImFont* font_ = nullptr;
    std::string fontName_;
    bool initialised_ = false;
    std::set<std::string> missingSprites_;  // told once each
};

}  // namespace engine
