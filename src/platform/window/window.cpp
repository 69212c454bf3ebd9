/*
 * Creates the SDL window and its GL context, turns SDL events into input state, and draws and
 * swaps frames. `open` has to succeed before the event and drawing methods are used, since they
 * work on the window, context and renderers it creates. In a frame, `pumpEvents` fills the input
 * model, `render` draws scene and UI into the back buffer, and `present` swaps it, so pixels are
 * read back between the last two. The reasons collected in `away_` by `goAway` and `comeBack`
 * decide whether the application is suspended.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gl.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_target.h"
#include "platform/render/ui_renderer.h"
#include "platform/store/pref_store.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

// Works on scancodes, the physical place of a key, so the layout of the keyboard does not matter.
// The letter and digit ranges are mapped by offset, which needs `Key` to list A to Z and Num1 to
// Num9 in the same unbroken order as SDL: the C key is two past A and gives Key::A + 2. Keys
// without a counterpart give nullopt.
std::optional<Key> keyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(int(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so zero is left to the switch.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(int(Key::Num1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_F2:
            return Key::F2;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_F12:
            return Key::F12;
        case SDL_SCANCODE_AC_BACK:  // a phone's back button
            return Key::Back;
        default:
            return std::nullopt;
    }
}

// Unity-like mouse look: pixels of motion per frame scaled to a small axis value.
constexpr float kMouseAxisPerPixel = 0.1f;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// renderer types, and unique_ptr needs the complete types to delete them.
Window::Window() = default;

// The objects that use GL go first, while their context still exists, then the context, then the
// window it belongs to. The null checks cover an `open` that stopped halfway.
Window::~Window() {
    ui_.reset();
    target_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // A variable that is set but empty counts as no display.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#endif
}

bool Window::open(const WindowOptions& options, Runtime&) {
    offscreen_ = options.offscreen;
    // The offscreen driver draws through EGL with no display; it must be asked for by name.
    if (offscreen_) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL reads the driver's name while video starts, so the variable above has to be set before
    // this call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("no window: ") + SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    const bool gles = true;
#else
    const bool gles = options.gles;
#endif
    // These attributes only affect windows and contexts created afterwards, so all of them come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With high DPI allowed the drawable can have more pixels than the window has units, which is
    // why sizes for drawing come from `drawableSize` and not from the window's size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        Log::error(std::string("no window: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::error(std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
                   SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (!offscreen_) SDL_GL_SetSwapInterval(1);  // vsync paces the frames
    Log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    renderer_ = std::make_unique<Renderer>();
    ui_ = std::make_unique<UiRenderer>();
    target_ = std::make_unique<SceneTarget>();
    // Both need the context made current above. On failure the objects stay in place and the
    // destructor releases them.
    if (!renderer_->init() || !ui_->init()) return false;
    // The automatic resolution holds the display's rate (60 where the display does not say).
    SDL_DisplayMode mode{};
    // The display index is negative when SDL cannot tell, and max turns that into the first
    // display. The budget is the time of one refresh in milliseconds: 120 Hz gives 1000 / 120,
    // about 8.33.
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate > 0)
        autoScale_.setBudget(1000.0 / mode.refresh_rate);
    setScreenSize(glm::vec2(drawableSize()));
    subsystem<Application>().setCanLaunchBrowser(!offscreen_);
    watchPage();
    return true;
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// Drains the whole SDL queue, then hands over the summed motion and wheel once. Mouse positions
// are scaled from window units to pixels and flipped: in a 1280x720 window with a 2560x1440
// drawable, (100, 50) becomes (200, 1340).
void Window::pumpEvents(Runtime& engine) {
    Input& input = engine.input();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 px = drawableSize();
    const glm::vec2 ratio(float(px.x) / float(ww), float(px.y) / float(wh));
    // Window coordinates grow downwards from the top; the UI's grow upwards from the bottom.
    auto toScreen = [&](float x, float y) {
        return glm::vec2(x * ratio.x, float(px.y) - y * ratio.y);
    };
    float dx = 0, dy = 0, wheel = 0;
    // A first-person look captures the pointer while it plays; panels and menus free it.
    const bool lock = input.cursorLocked() && !offscreen_ && !paused() &&
                      input.controls() == Input::Controls::Keyboard;
    // Switched only on a change. `lock` is worked out before the queue is read, so an event below
    // that pauses the app or changes the controls affects the capture at the next call.
    if (lock != (SDL_GetRelativeMouseMode() == SDL_TRUE))
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                subsystem<Application>().quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key counts as one press and F2 or F3 toggles
                // once.
                if (e.key.repeat) break;
                input.setControls(Input::Controls::Keyboard);
                if (auto k = keyOf(e.key.keysym.scancode)) input.setKey(*k, e.type == SDL_KEYDOWN);
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3)
                    ui_->overlay = !ui_->overlay;
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F2)
                    RenderSettings::stats = !RenderSettings::stats;
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events. They are skipped here and in the wheel
                // and button cases, as the finger events below already carry them; a synthetic
                // click would also switch the controls back to Keyboard.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.setMousePosition(toScreen(float(e.motion.x), float(e.motion.y)));
                dx += float(e.motion.xrel);
                // SDL's yrel grows downwards, so subtracting makes an upward move positive.
                dy -= float(e.motion.yrel);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports the opposite sign, which is undone here.
                wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.y)
                                                                     : float(e.wheel.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                input.setControls(Input::Controls::Keyboard);
                // Left is 0, right is 1, and every other button shares 2.
                const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                              : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                    : 2;
                // The position goes in before the button, so the press or release belongs to the
                // place where it happened.
                input.setMousePosition(toScreen(float(e.button.x), float(e.button.y)));
                input.setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                input.setControls(Input::Controls::Touch);
                // Finger positions are fractions of the window, so they scale by the pixel size
                // directly: (0.25, 0.25) on 2560x1440 becomes (640, 1080).
                input.setTouch(
                    static_cast<int>(e.tfinger.fingerId),
                    glm::vec2(e.tfinger.x * float(px.x), float(px.y) - e.tfinger.y * float(px.y)),
                    e.type != SDL_FINGERUP);
                break;
            case SDL_WINDOWEVENT:
                // An offscreen run has a hidden window and must not pause because of it.
                if (offscreen_) break;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    goAway(Unfocused);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                           e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    goAway(Hidden);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    comeBack(Unfocused);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    comeBack(Hidden);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    setScreenSize(glm::vec2(drawableSize()));
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                goAway(Hidden);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                comeBack(Hidden);
                break;
            default:
                break;
        }
    }
    // Set even when no motion arrived, so the last frame's movement does not carry on. A move of
    // 30 pixels to the right gives 3.0.
    input.setMouseDelta(glm::vec2(dx, dy) * kMouseAxisPerPixel);
    input.setMouseScroll(wheel);
    // A captured pointer sits under the crosshair, so a click fires instead of pressing whatever
    // button the cursor was over when it was captured.
    if (lock) input.setMousePosition(glm::vec2(px) * 0.5f);
}

void Window::goAway(Away why) {
    const bool first = away_ == 0;
    away_ |= why;
    // Later reasons only add their bit; the save and the suspension belong to the first one.
    if (!first) return;
    // The scene hears first (a level in play pauses), so what it changes is saved with the rest.
    subsystem<Application>().setSuspended(true);
    // A phone may end a game in the background without a word: on disk before it pauses.
    subsystem<PrefStore>().flush();
    Log::info(why == Hidden    ? "in the background: saved and paused"
              : why == Upright ? "turned upright: saved and paused"
                               : "out of focus: saved and paused");
}

// Lifting a reason that does not hold does nothing. With Hidden and Unfocused both set `away_` is
// 3; lifting Hidden leaves 2, still suspended, and lifting Unfocused reaches 0 and resumes.
void Window::comeBack(Away why) {
    if (!(away_ & why)) return;
    away_ &= ~unsigned(why);
    if (away_ == 0) subsystem<Application>().setSuspended(false);
}

// The null event leaves whatever arrived in the queue for `pumpEvents` to handle. The timeout
// returns control to the caller after about 100 ms even when nothing happens.
void Window::waitWhilePaused(Runtime& engine) {
#ifndef __EMSCRIPTEN__
    // A page must hand every frame back to the browser; a hidden one gets no frames anyway.
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    pumpEvents(engine);
}

void Window::render(Runtime& engine, float frameMs) {
    const auto start = std::chrono::steady_clock::now();
    const glm::ivec2 size = drawableSize();
    // Repeated each frame, so the UI's size matches the drawable even without a size event.
    setScreenSize(glm::vec2(size));
    float scale = RenderSettings::sceneScale;
    if (scale > 0.0f) {
        scale = std::clamp(scale, RenderSettings::kMinScale, 1.0f);
        autoScale_.reset();  // the automatic mode starts again from full resolution
    } else {
        scale = autoScale_.frame(frameMs);
    }
    // At scale 0.75 a 1920x1080 drawable gives a 1440x810 scene. The lower bound of one pixel
    // keeps a tiny or empty drawable from producing a zero size.
    glm::ivec2 scene = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    // At full size the extra target is skipped. If it cannot be bound, the scene falls back to the
    // full size and is drawn without stretching.
    const bool stretched = scene != size && target_->bind(scene);
    if (!stretched) scene = size;
    sceneSize_ = scene;
    renderer_->render(engine.world(), scene);
    sceneMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Has to come before the UI, which is drawn on top at full resolution and would otherwise be
    // covered by the stretched scene.
    if (stretched) target_->present(size);
    // Taken from the size really drawn, so a failed bind reports 1 and not the scale asked for.
    RenderSettings::drawnScale = float(scene.y) / float(std::max(size.y, 1));

    FrameStats stats;
    stats.frameMs = frameMs;
    stats.drawCalls = renderer_->drawCalls();
    stats.triangles = renderer_->triangles();
    stats.scene = scene;
    stats.automatic = RenderSettings::sceneScale <= 0.0f;
    if (const PhysicsWorld* physics = engine.find<PhysicsWorld>()) {
        // `steppingMs` is treated as a running total, so the difference from the last frame is
        // this frame's share: 120.5 after 118.0 gives 2.5.
        stats.physicsMs = physics->steppingMs() - physicsMs_;
        physicsMs_ = physics->steppingMs();
    }
    ui_->render(engine, size, stats);
    renderMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Window::finish() const {
    glFinish();
}

// Passes true to `framePresented` for the first swap only, as `presented_` is set after that call.
void Window::present() {
    SDL_GL_SwapWindow(window_);
    framePresented(!presented_);
    presented_ = true;
}

// Reads the back buffer, whose contents are undefined after a swap. `rgba` is resized to four
// bytes a pixel and `size` receives the drawable's dimensions.
bool Window::readPixels(std::vector<unsigned char>& rgba, glm::ivec2& size) const {
    size = drawableSize();
    rgba.assign(size_t(size.x) * size.y * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom to top; image files run top to bottom.
    const size_t row = size_t(size.x) * 4;
    // Swaps rows from the outside inwards and stops at half the height: with five rows, 0 trades
    // with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row,
                         rgba.begin() + (size.y - 1 - y) * row);
    return glGetError() == GL_NO_ERROR;
}

bool Window::saveScreenshot(const std::string& file) const {
    std::vector<unsigned char> rgba;
    glm::ivec2 size;
    readPixels(rgba, size);
    // The last argument is the bytes from one row to the next, matching the unpadded rows
    // `readPixels` fills.
    if (!stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::error("could not write the screenshot '" + file + "'");
        return false;
    }
    Log::info("screenshot written to " + file);
    return true;
}

}  // namespace engine
