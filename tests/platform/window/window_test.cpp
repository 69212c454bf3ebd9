// The window's events reaching the game: going to the background saves and pauses, the close
// button quits, mouse clicks reach the input model. Offscreen, with events pushed as SDL would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/pref_store.h"
#include "platform/window/window.h"
#include "support/gl_drivers.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// Drives an offscreen window with SDL events and checks what reaches the engine: saving, pausing,
// quitting, input and the kind of controls. Each test loads the GL drivers, starts an engine with
// an empty scene and opens the window on its runtime. Events then go onto SDL's queue, and nothing
// happens to them until pumpEvents passes them on, so checks come after a pump. One test also
// calls goAway and comeBack directly, to combine reasons for being away.
TEST(WindowEvents, TheBackgroundSavesAndPausesTheCloseButtonQuitsAndClicksReachInput) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // store.
    const fs::path dir = fs::temp_directory_path() / ("window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    test::keepGlDriversLoaded();
    const std::string store = (dir / "prefs.db").string();
    {
        // The engine and window live in this inner block, so both are destroyed before the folder
        // holding the store is deleted.
        test::TestEngine t(std::string(GAME_SOURCE_DIR) + "/assets/scenes", store);
        t.live(R"({"objects": []})");
        engine::Window window;
        engine::WindowOptions options;
        options.offscreen = true;
        ASSERT_TRUE(window.open(options, t->runtime()));

        t->prefs().setInt("coins", 70);
        SDL_Event e{};
        e.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&e);
        window.pumpEvents(t->runtime());
        EXPECT_TRUE(window.paused());
        // A second store opened on the same path reads the value from disk, which shows that it
        // was written and not just held in the engine's memory.
        EXPECT_EQ(engine::PrefStore(store).getInt("coins"), 70)
            << "saved on the way to the background";

        e.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&e);
        window.pumpEvents(t->runtime());
        EXPECT_FALSE(window.paused());

        // A left click at the window's centre: the input model sees the button and the position
        // with y growing upwards.
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 640;
        // SDL counts y from the top, the input model from the bottom: 720 - 180 = 540. A value off
        // the middle is needed, since 360 would come out the same with or without the flip.
        e.button.y = 180;
        SDL_PushEvent(&e);
        window.pumpEvents(t->runtime());
        EXPECT_TRUE(t->input().getMouseButton(0));
        EXPECT_TRUE(t->input().getButton("Fire1")) << "the left button fires";
        EXPECT_EQ(t->input().mousePosition(), glm::vec2(640, 540));

        // Checked before the event, so that the request seen afterwards can only come from
        // SDL_QUIT and not from the trip to the background.
        EXPECT_FALSE(t->application().quitRequested());
        e = SDL_Event{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        window.pumpEvents(t->runtime());
        EXPECT_TRUE(t->application().quitRequested());
    }
    fs::remove_all(dir);
}

// Events the window pumps in one go, as a quick player makes them: each press still counts.
TEST(WindowEvents, AKeyClickAndTapThatStartAndEndWithinOnePumpEachCount) {
    test::keepGlDriversLoaded();
    test::TestEngine t;
    t.live(R"({"objects": []})");
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    ASSERT_TRUE(window.open(options, t->runtime()));
    // Clears the event and sets its type, then lets fill write the fields that belong to that
    // type. SDL_PushEvent copies the event, so the local may go out of scope.
    auto push = [](Uint32 type, auto fill) {
        SDL_Event e{};
        e.type = type;
        fill(e);
        SDL_PushEvent(&e);
    };
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_KEYDOWN, SDL_KEYUP})
        push(type, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_SPACE; });
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        push(type, [](SDL_Event& e) { e.button.button = SDL_BUTTON_LEFT; });
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP})
        push(type, [](SDL_Event& e) {
            // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320 and 0.5 *
            // 720 = 360, the position expected below.
            e.tfinger.fingerId = 3;
            e.tfinger.x = 0.25f;
            e.tfinger.y = 0.5f;
        });
    window.pumpEvents(t->runtime());
    // Between frames the input model shows what the next frame will see.
    engine::Input& in = t->input();
    int keyPresses = 0, clicks = 0, taps = 0;
    // Eight events were pushed, so eight frames are enough even if each event took a frame to
    // itself.
    for (int frame = 0; frame < 8; ++frame) {
        // Read before the frame runs, because the first press is already visible after the pump;
        // running a frame first would miss it. A true adds 1 to the count.
        keyPresses += in.getKeyDown(engine::Key::Space);
        clicks += in.getMouseButtonDown(0);
        for (const engine::Touch& touch : in.touches()) {
            taps += touch.phase == engine::Touch::Phase::Began;
            EXPECT_EQ(touch.position, glm::vec2(320, 360));
        }
        t.frames(1);
    }
    EXPECT_EQ(keyPresses, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
    // The queue must be empty and everything released. A lost release would leave the key, button
    // or finger held for good.
    EXPECT_EQ(in.queued(), 0u);
    EXPECT_FALSE(in.getKey(engine::Key::Space));
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_TRUE(in.touches().empty());
}

// A phone can be upright and in the background at once: only the last return lets the game run.
TEST(WindowEvents, EachReasonToBeAwayNeedsItsOwnReturnAndTheSoundHoldsMeanwhile) {
    test::keepGlDriversLoaded();
    // Stands in for the sound device and notes every setPaused call in order. It holds a pointer
    // to the test's vector because the engine takes ownership of the output itself.
    struct Recorder : engine::SilentAudioOutput {
        std::vector<bool>* pauses;
        void setPaused(bool p) override { pauses->push_back(p); }
    };
    // Declared outside the inner block, so it outlives the engine and the output that writes into
    // it.
    std::vector<bool> pauses;
    auto output = std::make_unique<Recorder>();
    // The pointer has no default, so it must be set before the engine gets the output and can call
    // setPaused.
    output->pauses = &pauses;
    {
        test::TestEngine t;
        t->setAudioOutput(std::move(output));
        t.live(R"({"objects": []})");
        engine::Window window;
        engine::WindowOptions options;
        options.offscreen = true;
        ASSERT_TRUE(window.open(options, t->runtime()));
        // Drops the lines written while starting and opening the window, so the exact counts below
        // cover goAway alone.
        engine::Log::clear();

        window.goAway(engine::Window::Hidden);
        window.goAway(engine::Window::Upright);
        EXPECT_TRUE(t->application().suspended());
        EXPECT_EQ(engine::Log::count("in the background: saved and paused"), 1);
        EXPECT_EQ(engine::Log::lines().size(), 1u) << "the second reason saves nothing again";
        // One of two reasons ends. Upright still holds, so the window must stay paused.
        window.comeBack(engine::Window::Hidden);
        window.comeBack(engine::Window::Unfocused);  // never lost: changes nothing
        EXPECT_TRUE(window.paused()) << "shown again, but still upright";
        EXPECT_TRUE(t->application().suspended());
        window.comeBack(engine::Window::Upright);
        EXPECT_FALSE(window.paused());
        EXPECT_FALSE(t->application().suspended());
        // Two reasons came and went, yet the sound was paused once and resumed once: on the first
        // reason to arrive and the last to leave.
        EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
        t.frames(2);
        EXPECT_EQ(pauses, (std::vector<bool>{true, false})) << "frames leave the sound alone";

        // Out of focus, then a finger on the game: the player is back even if no focus event is.
        window.goAway(engine::Window::Unfocused);
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        SDL_PushEvent(&e);
        window.pumpEvents(t->runtime());
        EXPECT_FALSE(window.paused());
    }
}

TEST(WindowEvents, TheControlsFollowWhatThePlayerLastPressed) {
    test::keepGlDriversLoaded();
    test::TestEngine t;
    t.live(R"({"objects": []})");
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    ASSERT_TRUE(window.open(options, t->runtime()));
    using Controls = engine::Input::Controls;
    struct Step {
        const char* what;
        Uint32 type;
        Controls after;
    };
    // The steps build on each other. The key in the third moves the controls to Keyboard, so the
    // lifted finger in the fourth has something to change back.
    const Step steps[] = {{"a finger down", SDL_FINGERDOWN, Controls::Touch},
                          {"the mouse button a touch makes", SDL_MOUSEBUTTONDOWN, Controls::Touch},
                          {"a key", SDL_KEYDOWN, Controls::Keyboard},
                          {"a finger lifted", SDL_FINGERUP, Controls::Touch}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SDL_Event e{};
        e.type = step.type;
        // SDL can make mouse events out of touches and marks them with this id. They must not
        // count as a real mouse, or a tap could undo the switch to Touch that its own finger made.
        if (step.type == SDL_MOUSEBUTTONDOWN) e.button.which = SDL_TOUCH_MOUSEID;
        if (step.type == SDL_KEYDOWN) e.key.keysym.scancode = SDL_SCANCODE_W;
        SDL_PushEvent(&e);
        window.pumpEvents(t->runtime());
        EXPECT_EQ(t->input().controls(), step.after);
    }
}

}  // namespace
