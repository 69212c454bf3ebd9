// What the window does in a browser page (emscripten), and its plain desktop counterparts:
// - frames: one per animation frame of the page, through emscripten's main loop;
// - a hidden page (another tab, the phone's home screen, a closed tab) saves and pauses at once,
//   inside the browser's event, since a hidden page gets no more frames to do it in;
// - the page is told when the first frame is on screen (it takes its loading bar away), and of
//   every frame if it asks (the checks read the canvas there);
// - a few calls by name for the page's automated checks: the active scene, where a UI object is
//   on the canvas, a preference value to set, save and read, and the frame cost.
#include <chrono>

#include "platform/window/frame_loop.h"
#include "platform/window/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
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

void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (timedFrame(loop->frame)) return;
    emscripten_cancel_main_loop();
    loop->finished();
    delete loop;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    if (event->hidden) static_cast<Window*>(data)->enterBackground();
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
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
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
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* game_active_scene() {
    static std::string name;
    name = engine::subsystem<engine::SceneLoader>().activeSceneName();
    return name.c_str();
}

// Where the centre of a UI object is on the page's canvas, "x y" in CSS pixels from its top left,
// or "" when the object is not on screen.
EMSCRIPTEN_KEEPALIVE const char* game_locate(const char* path) {
    static std::string where;
    where.clear();
    engine::SceneObject* o = engine::Runtime::current().world().find(path);
    engine::Rect rect;
    if (!o || !engine::isOnScreen(*o) || !engine::uiRectOf(*o, rect)) return where.c_str();
    const engine::Canvas* canvas = nullptr;
    for (const engine::SceneObject* p = o; p && !canvas; p = p->parent())
        canvas = p->getComponent<engine::Canvas>();
    const glm::vec2 screen = engine::screenSize();
    const glm::vec2 px = canvas->canvasToScreen(rect.center(), screen);
    const double ratio = emscripten_get_device_pixel_ratio();
    where = std::to_string(px.x / ratio) + " " + std::to_string((screen.y - px.y) / ratio);
    return where.c_str();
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

// "frames mean-ms" of the frames so far.
EMSCRIPTEN_KEEPALIVE const char* game_frame_cost() {
    static std::string text;
    const engine::FrameCost c = engine::frameCost();
    text = std::to_string(c.frames) + " " + std::to_string(c.meanMs);
    return text.c_str();
}
}
#endif
