#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (or an offscreen surface when
// there is no display), its events fed into the input model, and the frame drawn by the 3D and UI
// renderers. Losing focus or being minimised saves the store and suspends the app (a level in play
// pauses), as phones do when an app goes to the background; the close button quits through the
// engine's quit path.
// In the browser the window is the page's canvas with an OpenGL ES 3.0 (WebGL 2) context, sized by
// the page at the screen's pixel ratio; a hidden page, a lost focus and a phone turned upright
// suspend the app the same way (browser.cpp).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_scale.h"
#include "platform/ui/canvas.h"

struct SDL_Window;

namespace engine {

class Runtime;
class Renderer;
class SceneTarget;
class UiRenderer;

struct WindowOptions {
    int width = int(kReferenceResolution.x);  // a phone held sideways
    int height = int(kReferenceResolution.y);
    bool offscreen =
        false;  // draw without showing anything (screenshots on machines without a display)
    std::string title = "Mission Strike";
    bool gles = false;  // ask for OpenGL ES 3.0 instead of 3.3 core (always so in the browser)
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a desktop session can show a window (X11 or Wayland), and always in the browser.
    static bool displayAvailable();

    // Opens the window and the GL context; false with a log line when it cannot.
    bool open(const WindowOptions& options, Runtime& engine);
    // Feeds this frame's events to the input model and the application.
    void pumpEvents(Runtime& engine);
    // While paused (away from the player) no frame runs; this waits for the next event.
    bool paused() const { return away_ != 0; }
    void waitWhilePaused(Runtime& engine);

    // Draws the frame: the 3D scene at the resolution RenderSettings ask for (the automatic one
    // fed `frameMs`, the wall time since the last frame's start), stretched over the screen, then
    // the UI at the screen's own resolution. Nothing here waits for the GPU.
    void render(Runtime& engine, float frameMs);
    void present();
    glm::ivec2 drawableSize() const;
    // Reads the frame drawn last (call before present) and writes it as a PNG.
    bool saveScreenshot(const std::string& file) const;
    bool readPixels(std::vector<unsigned char>& rgba, glm::ivec2& size) const;

    // The CPU time of the last frame's drawing (the GPU's own goes on after it).
    double renderMs() const { return renderMs_; }
    // The resolution the last frame's 3D scene was drawn at.
    glm::ivec2 sceneSize() const { return sceneSize_; }
    // The CPU time of the last frame's 3D drawing alone (the scene renderer's own call).
    double sceneMs() const { return sceneMs_; }
    const Renderer& renderer() const { return *renderer_; }
    // Waits until the GPU has drawn everything asked so far: for benchmarks that time the CPU's
    // work apart from a software renderer's drawing, never in a frame of the game.
    void finish() const;

    // Why the app is out of the player's sight. The first reason saves the store and suspends the
    // app, as an app does when it goes to the background; it runs again once every reason has
    // been lifted by its own return (a page shown again while the phone is still upright stays
    // away).
    enum Away : unsigned { Hidden = 1, Unfocused = 2, Upright = 4 };
    void goAway(Away why);
    void comeBack(Away why);

private:
    void watchPage();                 // the page's events in the browser (browser.cpp)
    void framePresented(bool first);  // tells the page a frame is drawn (browser.cpp)

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    unsigned away_ = 0;  // the Away reasons that hold
    std::unique_ptr<SceneTarget> target_;
    AutoScale autoScale_;
    double physicsMs_ = 0.0;  // the physics world's stepping time at the last frame
    bool paused_ = false;
    bool offscreen_ = false;
    bool presented_ = false;
    double renderMs_ = 0.0;
    double sceneMs_ = 0.0;
    glm::ivec2 sceneSize_{0, 0};
    float mouseDeltaX_ = 0.0f, mouseDeltaY_ = 0.0f;
};

}  // namespace engine
