// What the window does in a browser page (emscripten), and its plain desktop counterparts:
// - frames: one per animation frame of the page, through emscripten's main loop; when the loop
//   ends the page is told, so it never shows a game that no longer runs;
// - a hidden page (another tab, the phone's home screen, a closed tab), a page that lost focus and
//   a phone turned upright send the app away (saved, its level paused) at once, inside the
//   browser's event, since a hidden page gets no more frames to do it in; the page's own side of
//   it (the sound, the safe area, the upright phone) is web_page.js;
// - a page cannot quit; a tab can be asked to go full screen;
// - the page is told when the first frame is on screen (it takes its loading bar away), and of
//   every frame if it asks (the checks read the canvas there);
// - a few calls by name for the page's automated checks: the active scene, where a UI object is
//   on the canvas, where an object stands and faces, a process-wide value, an axis, the full-
//   screen ad's buttons, the time scale, a
//   preference value to set, save and read, the frame cost, and a quit.
#include <chrono>

#include "platform/window/frame_loop.h"
#include "platform/window/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>
#include <variant>

#include "platform/ads/ad_service.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"
#include "platform/ui/canvas.h"
#endif

namespace engine {
namespace {

FrameCost gCost;

// Runs one frame and adds it to the running mean when it drew; false when the run is over.
bool timedFrame(const std::function<FrameResult()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    const FrameResult result = frame();
    if (result == FrameResult::Drawn) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ++gCost.frames;
        gCost.meanMs += (ms - gCost.meanMs) / double(gCost.frames);
    }
    return result != FrameResult::Done;
}

#ifdef __EMSCRIPTEN__
struct Loop {
    std::function<FrameResult()> frame;
    std::function<void()> finished;
};

Window* gWindow = nullptr;  // the page has one canvas, so one window

void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (timedFrame(loop->frame)) return;
    emscripten_cancel_main_loop();
    loop->finished();
    delete loop;
    gWindow = nullptr;
    EM_ASM({
        if (Module['onGameEnded']) Module['onGameEnded']();
    });
}

void away(Window::Away why, bool gone) {
    if (!gWindow) return;
    if (gone)
        gWindow->goAway(why);
    else
        gWindow->comeBack(why);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    away(Window::Hidden, event->hidden);
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
    away(Window::Unfocused, type == EMSCRIPTEN_EVENT_BLUR);
    return EM_FALSE;
}

// Saves when the tab closes or the page is left while still showing.
const char* onBeforeUnload(int, const void*, void*) {
    if (Runtime::exists()) subsystem<PrefStore>().flush();
    return nullptr;
}
#endif

}  // namespace

FrameCost frameCost() {
    return gCost;
}

void runFrames(std::function<FrameResult()> frame, std::function<void()> finished) {
#ifdef __EMSCRIPTEN__
    // 0: at the page's own pace (requestAnimationFrame); true: never return to the caller, so its
    // stack stays as it is for the frames.
    emscripten_set_main_loop_arg(tick, new Loop{std::move(frame), std::move(finished)}, 0, true);
#else
    while (timedFrame(frame)) {
    }
    finished();
#endif
}

void Window::watchPage() {
#ifdef __EMSCRIPTEN__
    gWindow = this;
    Application& app = subsystem<Application>();
    app.setCanQuit(false);
    // An installed app opens full screen already; a tab can ask on a tap where the browser lets it.
    app.setAsksFullscreen(EM_ASM_INT({
        return document.fullscreenEnabled && !matchMedia('(display-mode: fullscreen)').matches &&
               !matchMedia('(display-mode: standalone)').matches;
    }));
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocus);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    const bool touch = EM_ASM_INT({ return Module['watchPage'](); });
    Runtime::current().input().setControls(touch ? Input::Controls::Touch
                                                 : Input::Controls::Keyboard);
#endif
}

void Window::framePresented([[maybe_unused]] bool first) {
#ifdef __EMSCRIPTEN__
    // Still inside the frame: a listener can read the canvas before the browser shows and clears
    // it.
    EM_ASM(
        {
            if ($0 && Module['onFirstFrame']) Module['onFirstFrame']();
            if (Module['onFrame']) Module['onFrame']();
        },
        first);
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// The page's checks call these by name (Module.ccall). Strings returned stay valid until the next
// call.
namespace {
// A UI object's rectangle on the page's canvas in CSS pixels: left, top, right, bottom from the
// canvas's top left. False when it is not on screen.
bool pageRect(const char* path, glm::vec4& out) {
    engine::SceneObject* o = engine::Runtime::current().world().find(path);
    engine::Rect rect;
    if (!o || !engine::isOnScreen(*o) || !engine::uiRectOf(*o, rect)) return false;
    const engine::Canvas* canvas = nullptr;
    for (const engine::SceneObject* p = o; p && !canvas; p = p->parent())
        canvas = p->getComponent<engine::Canvas>();
    const glm::vec2 screen = engine::screenSize();
    const glm::vec2 lo = canvas->canvasToScreen(rect.min, screen);
    const glm::vec2 hi = canvas->canvasToScreen(rect.max, screen);
    const float ratio = float(emscripten_get_device_pixel_ratio());
    out = glm::vec4(lo.x, screen.y - hi.y, hi.x, screen.y - lo.y) / ratio;
    return true;
}

std::string numbers(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}
}  // namespace

extern "C" {

// The page's side of the window (web_page.js) reports here.
EMSCRIPTEN_KEEPALIVE void game_page_upright(int upright) {
    engine::away(engine::Window::Upright, upright != 0);
}

// The screen's safe area in CSS pixels from each edge; the UI lays out in drawable pixels.
EMSCRIPTEN_KEEPALIVE void game_set_safe_insets(double left, double right, double bottom,
                                               double top) {
    const double ratio = emscripten_get_device_pixel_ratio();
    engine::setSafeInsets(
        {float(left * ratio), float(right * ratio), float(bottom * ratio), float(top * ratio)});
}

EMSCRIPTEN_KEEPALIVE const char* game_active_scene() {
    static std::string name;
    name = engine::subsystem<engine::SceneLoader>().activeSceneName();
    return name.c_str();
}

// Where the centre of a UI object is on the page's canvas, "x y" in CSS pixels from its top left,
// or "" when the object is not on screen.
EMSCRIPTEN_KEEPALIVE const char* game_locate(const char* path) {
    static std::string where;
    glm::vec4 r;
    where = pageRect(path, r) ? numbers({(r.x + r.z) / 2, (r.y + r.w) / 2}) : "";
    return where.c_str();
}

// The same object's rectangle, "left top right bottom", or "".
EMSCRIPTEN_KEEPALIVE const char* game_rect(const char* path) {
    static std::string where;
    glm::vec4 r;
    where = pageRect(path, r) ? numbers({r.x, r.y, r.z, r.w}) : "";
    return where.c_str();
}

// Where a scene object stands, "x y z", and the way it faces, degrees about the vertical from +z
// towards +x; "" when there is no such active object.
EMSCRIPTEN_KEEPALIVE const char* game_placement(const char* path) {
    static std::string text;
    text.clear();
    if (engine::SceneObject* o = engine::Runtime::current().world().find(path)) {
        const glm::vec3 p = o->transform().position();
        const glm::vec3 f = o->transform().forward();
        text = numbers({p.x, p.y, p.z, std::atan2(f.x, f.z) * 180.0 / 3.14159265358979});
    }
    return text.c_str();
}

// A process-wide value of the game's classes as text (as scenarios name them), or "".
EMSCRIPTEN_KEEPALIVE const char* game_shared(const char* name) {
    static std::string text;
    text.clear();
    if (const engine::SharedValue* v = engine::SharedValues::find(name))
        std::visit(
            [](auto* ptr) {
                using V = std::remove_pointer_t<decltype(ptr)>;
                if constexpr (std::is_same_v<V, std::string>)
                    text = *ptr;
                else if constexpr (std::is_same_v<V, bool>)
                    text = *ptr ? "true" : "false";
                else
                    text = std::to_string(*ptr);
            },
            *v);
    return text.c_str();
}

// The full-screen ad on the screen, as a player sees what to tap: "close X Y" or "skip X Y" (CSS
// pixels from the canvas's top left), "wait" while neither can be tapped yet, "" when none shows.
EMSCRIPTEN_KEEPALIVE const char* game_full_screen_ad() {
    static std::string text;
    text.clear();
    const engine::AdService& ads = engine::subsystem<engine::AdService>();
    if (!ads.screen().fullScreen) return text.c_str();
    const engine::FullScreenAd& ad = *ads.screen().fullScreen;
    const glm::vec2 screen = engine::screenSize();
    const engine::AdScreenLayout layout = engine::AdScreenLayout::forScreen(screen);
    const double ratio = emscripten_get_device_pixel_ratio();
    auto at = [&](const char* name, const engine::Rect& r) {
        text = std::string(name) + " " +
               numbers({r.center().x / ratio, (screen.y - r.center().y) / ratio});
    };
    if (ad.closable)
        at("close", layout.close);
    else if (ad.skippable(ads.now()))
        at("skip", layout.skip);
    else
        text = "wait";
    return text.c_str();
}

// A named axis as the frame reads it ("Vertical": the stick pushed forward).
EMSCRIPTEN_KEEPALIVE double game_axis(const char* name) {
    return engine::Runtime::current().input().getAxisRaw(name);
}

EMSCRIPTEN_KEEPALIVE double game_time_scale() {
    return engine::Runtime::current().clock().timeScale();
}

// Asks the game to quit, as a quit button would where there is one: what the page is left with
// afterwards is for the checks to see.
EMSCRIPTEN_KEEPALIVE void game_quit() {
    engine::subsystem<engine::Application>().quit();
}

EMSCRIPTEN_KEEPALIVE int game_pref_int(const char* key, int fallback) {
    return engine::subsystem<engine::PrefStore>().getInt(key, fallback);
}

// Sets one value without saving it (the page's checks then hide the page, which saves).
EMSCRIPTEN_KEEPALIVE void game_set_pref_int(const char* key, int value) {
    engine::subsystem<engine::PrefStore>().setInt(key, value);
}

// Sets and saves one value; 1 when the store took the save (the page hears onSavesPersisted once
// its batch reached IndexedDB).
EMSCRIPTEN_KEEPALIVE int game_save_pref_int(const char* key, int value) {
    engine::PrefStore& prefs = engine::subsystem<engine::PrefStore>();
    prefs.setInt(key, value);
    return prefs.save() ? 1 : 0;
}

// The 3D view's resolution for measurements: a share of the screen's (0 for the automatic mode),
// as the graphics settings set it; and what the last frame drew at.
EMSCRIPTEN_KEEPALIVE void game_set_scene_scale(float scale) {
    engine::RenderSettings::sceneScale = scale;
}
EMSCRIPTEN_KEEPALIVE float game_drawn_scale() {
    return engine::RenderSettings::drawnScale;
}

// "frames mean-ms" of the frames so far.
EMSCRIPTEN_KEEPALIVE const char* game_frame_cost() {
    static std::string text;
    const engine::FrameCost c = engine::frameCost();
    text = std::to_string(c.frames) + " " + std::to_string(c.meanMs);
    return text.c_str();
}
}
#endif
