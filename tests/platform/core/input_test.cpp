// Presses shorter than a frame: every press and release a driver feeds reaches the input state,
// in order, whether or not a frame ran between them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/core_world.h"
#include "platform/core/log.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Touch;

// What one control reads in a frame: "down" (pressed this frame), "held", "up" (released this
// frame) or "-" (nothing).
struct Control {
    const char* name;
    // Called with true for a press and false for a release.
    std::function<void(Input&, bool)> feed;
    // Takes the input as const: looking at a control must not use up its press.
    std::function<std::string(const Input&)> read;
};

// The order of the tests matters: in the frame of a press the control is both down and held, and
// it must read as "down".
std::string edges(bool down, bool held, bool up) {
    return down ? "down" : held ? "held" : up ? "up" : "-";
}

// The tests of short presses run over every row. The hold test takes row 0, so the key has to stay
// first.
const Control kControls[] = {
    {"key", [](Input& in, bool d) { in.setKey(Key::Space, d); },
     [](const Input& in) {
         return edges(in.getKeyDown(Key::Space), in.getKey(Key::Space), in.getKeyUp(Key::Space));
     }},
    {"mouse button", [](Input& in, bool d) { in.setMouseButton(0, d); },
     [](const Input& in) {
         return edges(in.getMouseButtonDown(0), in.getMouseButton(0), in.getMouseButtonUp(0));
     }},
    {"the named button the mouse holds", [](Input& in, bool d) { in.setMouseButton(0, d); },
     [](const Input& in) {
         return edges(in.getButtonDown("Fire1"), in.getButton("Fire1"), in.getButtonUp("Fire1"));
     }},
    {"driven named button", [](Input& in, bool d) { in.setButton("Crouch", d); },
     [](const Input& in) {
         return edges(in.getButtonDown("Crouch"), in.getButton("Crouch"), in.getButtonUp("Crouch"));
     }},
    {"gamepad button", [](Input& in, bool d) { in.setPadButton(engine::PadButton::A, d); },
     [](const Input& in) {
         using engine::PadButton;
         return edges(in.getPadButtonDown(PadButton::A), in.getPadButton(PadButton::A),
                      in.getPadButtonUp(PadButton::A));
     }},
    {"touch",
     [](Input& in, bool d) {
         in.setTouch(7, {100, 200}, d);
     },
     [](const Input& in) -> std::string {
         // Only one finger is fed in these tests, so the front entry is that finger.
         if (in.touches().empty()) return "-";
         switch (in.touches().front().phase) {
             case Touch::Phase::Began:
                 return "down";
             case Touch::Phase::Ended:
                 return "up";
             // A resting finger and a moving one both count as held.
             default:
                 return "held";
         }
     }},
};

// Records what the frame's input step sees, where the UI pointer reads the input.
struct Watch : engine::FrameHooks {
    // Both are kept as references, so the world and the control must outlive the watch. The tests
    // declare the world first for that reason.
    Watch(coretest::CoreWorld& w, const Control& c) : world(w), control(c) {}
    // Read inside the step and not after it, since between frames the input may already show the
    // next frame's view.
    void afterInput() override { seen.push_back(control.read(world->input())); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(1.0 / 60.0, this);
    }
    coretest::CoreWorld& world;
    const Control& control;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

// The press and the release are both fed before the first frame. They must be spread over two
// frames, and the third shows that neither is repeated.
TEST(Input, APressAndReleaseBetweenTwoFramesIsAPressInOneAndAReleaseInTheNext) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        coretest::CoreWorld w;
        Watch watch(w, c);
        c.feed(w->input(), true);
        c.feed(w->input(), false);
        watch.frames(3);
        EXPECT_EQ(watch.seen, (Seen{"down", "up", "-"}));
        EXPECT_EQ(w->input().queued(), 0u);
    }
}

TEST(Input, TwoQuickTapsBetweenTheSameTwoFramesAreTwoPresses) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        coretest::CoreWorld w;
        Watch watch(w, c);
        // Four events for one control take four frames, one each, and the fifth frame is quiet.
        for (bool d : {true, false, true, false}) c.feed(w->input(), d);
        watch.frames(5);
        EXPECT_EQ(watch.seen, (Seen{"down", "up", "down", "up", "-"}));
    }
}

// Only the frame after the press reads "down". The following two read "held" although nothing more
// is fed.
TEST(Input, AHoldAcrossFramesReadsOnePressThenHeldThenOneRelease) {
    coretest::CoreWorld w;
    Watch watch(w, kControls[0]);
    w->input().setKey(Key::Space, true);
    watch.frames(3);
    w->input().setKey(Key::Space, false);
    w->input().setKey(Key::Space, false);  // a repeated release changes nothing
    watch.frames(2);
    EXPECT_EQ(watch.seen, (Seen{"down", "held", "held", "up", "-"}));
}

// The first frame takes both early moves and the press, so the press is seen at (20, 20). The move
// to (300, 300) waits behind it and arrives in the second frame together with the release.
TEST(Input, APressIsSeenWhereItHappenedAndMovesAfterItWaitForTheNextFrame) {
    coretest::CoreWorld w;
    Input& in = w->input();
    struct Where : engine::FrameHooks {
        Input* in;
        std::vector<std::pair<glm::vec2, bool>> seen;
        void afterInput() override { seen.push_back({in->mousePosition(), in->getMouseButton(0)}); }
    } where;
    where.in = &in;
    in.setMouseButton(1, true);  // the right button holds no move back
    in.setMousePosition({10, 10});
    in.setMousePosition({20, 20});  // moves before the press merge into one frame
    in.setMouseButton(0, true);
    in.setMousePosition({300, 300});
    in.setMouseButton(0, false);
    for (int i = 0; i < 2; ++i) w->step(1.0 / 60.0, &where);
    // Asserted first because the lines below index both entries.
    ASSERT_EQ(where.seen.size(), 2u);
    EXPECT_EQ(where.seen[0], std::make_pair(glm::vec2(20, 20), true));
    EXPECT_EQ(where.seen[1], std::make_pair(glm::vec2(300, 300), false));
}

TEST(Input, WhatADriverFeedsAfterTheInputStepWaitsForTheNextFrame) {
    coretest::CoreWorld w;
    Input& in = w->input();
    struct Late : engine::FrameHooks {
        Input* in;
        int frame = 0;
        std::vector<std::string> seen;
        void afterInput() override { seen.push_back(in->getKeyDown(Key::E) ? "down" : "-"); }
        void beforeLateUpdate() override {
            // Feeds the key once only, in the first frame, at a point where that frame's input
            // step is already over.
            if (++frame == 1) {
                in->setKey(Key::E, true);
                seen.push_back(in->getKey(Key::E) ? "at once" : "waits");
            }
        }
    } late;
    late.in = &in;
    for (int i = 0; i < 2; ++i) w->step(1.0 / 60.0, &late);
    // In order: the first frame's input step, the look right after feeding, and the second frame's
    // input step.
    EXPECT_EQ(late.seen, (Seen{"-", "waits", "down"}));
}

TEST(Input, AFloodOfPressesCatchesUpAtOnceInsteadOfFallingFurtherBehind) {
    coretest::CoreWorld w;
    Input& in = w->input();
    engine::Log::clear();
    // The flood can log its warning many times over, so the echo is off until the loop is done.
    engine::Log::setEcho(false);
    // Feeds 10000 events with no frame in between, far more than the queue may hold.
    for (int i = 0; i < 5000; ++i) {
        in.setKey(Key::Space, true);
        in.setKey(Key::Space, false);
        // Checked after every tap, so the limit has to hold during the flood and not just at its
        // end.
        EXPECT_LE(in.queued(), Input::kMaxQueued);
    }
    engine::Log::setEcho(true);
    EXPECT_GT(engine::Log::count("input: 256 events were waiting; taken at once"), 0);
    // Even at one event a frame, this many frames empty a full queue, with one to spare.
    w.frames(int(Input::kMaxQueued) + 1);
    EXPECT_EQ(in.queued(), 0u);
    // The last event fed was a release, so catching up must not leave the key stuck down.
    EXPECT_FALSE(in.getKey(Key::Space)) << "the last state wins";
}

TEST(Input, FingersAreListedInTheOrderTheyCameDownAndALiftedOneStaysForOneFrame) {
    coretest::CoreWorld w;
    Input& in = w->input();
    // The higher id comes down first, so a list sorted by id would fail the checks below.
    in.setTouch(4, {10, 10}, true);
    in.setTouch(2, {50, 50}, true);
    w.frames(1);
    // Finger 4 moves by two pixels while finger 2 is lifted where it stood, which gives one Moved
    // and one Ended entry in the same view.
    in.setTouch(4, {12, 10}, true);
    in.setTouch(2, {50, 50}, false);
    // Between frames the next frame's view is already in place.
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].fingerId, 4);
    EXPECT_EQ(in.touches()[0].phase, Touch::Phase::Moved);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(12, 10));
    EXPECT_EQ(in.touches()[1].phase, Touch::Phase::Ended);
    // Nothing is fed after this frame, so the lifted finger drops out of the list and finger 4, no
    // longer moving, turns Stationary.
    w.frames(1);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, Touch::Phase::Stationary);
}

}  // namespace
