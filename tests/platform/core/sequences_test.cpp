// Timed sequences and delayed calls on the game clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/core_world.h"

using Probe = coretest::CoreProbe;

namespace {

// Loops without end, so it stops only with its owner. The wait comes before the count, so starting
// it adds nothing, and the counter must outlive the sequence.
engine::Task countFrames(int& frames) {
    for (;;) {
        co_await engine::nextFrame();
        ++frames;
    }
}

engine::Task afterSeconds(double s, bool& done) {
    co_await engine::seconds(s);
    done = true;
}

// The numbers record the order of control: 1 and 2 before the wait, 3 when the inner sequence
// resumes, and 4 once it has finished and the outer one goes on.
engine::Task nested(std::vector<int>& trace) {
    trace.push_back(1);
    co_await [](std::vector<int>& tr) -> engine::Task {
        tr.push_back(2);
        co_await engine::seconds(0.5);
        tr.push_back(3);
    }(trace);
    trace.push_back(4);
}

class Sequences : public ::testing::Test {
protected:
    // Runs one frame before each test, so the owner's created, enabled and started hooks are
    // already behind it.
    void SetUp() override {
        Probe::events.clear();
        ownerObject = &t.object("Owner");
        owner = &t.probe(*ownerObject, "o");
        owner->updates = false;
        t.live();
        t.frames(1);
    }
    coretest::CoreWorld t;
    engine::SceneObject* ownerObject = nullptr;
    Probe* owner = nullptr;
};

TEST_F(Sequences, FrameWaitsContinueAndTimeWaitsHoldAtTimeScaleZero) {
    int frames = 0;
    bool done = false;
    owner->startSequence(countFrames(frames));
    owner->startSequence(afterSeconds(1.0, done));
    t->clock().setTimeScale(0.0f);
    t.frames(600);
    EXPECT_EQ(frames, 600);
    EXPECT_FALSE(done) << "ten real seconds at time scale 0 are no game time";
    t->clock().setTimeScale(1.0f);
    t.frames(59);
    EXPECT_FALSE(done) << "59 frames of 1/60 s are short of one second";
    t.frames(1);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, StartingRunsAtOnceToTheFirstWaitAndNestedSequencesShareTheWaits) {
    std::vector<int> trace;
    owner->startSequence(nested(trace));
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
    t.seconds(0.5);
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
    // Finished sequences leave the scheduler, the nested one included.
    EXPECT_EQ(t->scheduler().sequenceCount(), 0u);
}

TEST_F(Sequences, ASequenceStartedInTheResumePassFirstRunsNextFrame) {
    std::vector<uint64_t> ranAt;
    owner->startSequence(
        [](Probe& p, std::vector<uint64_t>& at, engine::Runtime& e) -> engine::Task {
            co_await engine::nextFrame();
            // The inner sequence has no wait, so started from outside the pass it would run to its
            // end at once. Here it is held back: after the first frame the list has one entry, the
            // outer sequence's own, and the inner one adds its frame number a frame later.
            p.startSequence([](std::vector<uint64_t>& a, engine::Runtime& en) -> engine::Task {
                a.push_back(en.clock().frameCount());
                co_return;
            }(at, e));
            at.push_back(e.clock().frameCount());
        }(*owner, ranAt, *t));
    t.frames(1);
    ASSERT_EQ(ranAt.size(), 1u);
    t.frames(1);
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_EQ(ranAt[1], ranAt[0] + 1);
}

TEST_F(Sequences, ASequenceWhoseOwnerWasDestroyedNeverResumes) {
    int frames = 0;
    bool done = false;
    owner->startSequence(countFrames(frames));
    // 0.1 s is six frames. Two run before the destroy and one with it, so this wait is still open
    // when the owner goes, and the 30 frames afterwards would have been ample to end it.
    owner->startSequence(afterSeconds(0.1, done));
    t.frames(2);
    const int before = frames;
    t->world().destroy(*ownerObject);
    t.frames(1);  // the destroy happens at the end of this frame; the pass of this frame still ran
    const int atDestroy = frames;
    EXPECT_EQ(atDestroy, before + 1);
    t.frames(30);
    EXPECT_EQ(frames, atDestroy);
    EXPECT_FALSE(done);
    EXPECT_EQ(t->scheduler().sequenceCount(), 0u);
}

TEST_F(Sequences, DelayedCallsRunOnGameTimeAndHoldWhilePaused) {
    owner->invoke("Ping", 2.0);
    t.seconds(1.0);
    t->clock().setTimeScale(0.0f);
    t.frames(300);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "o:Ping"), 0);
    t->clock().setTimeScale(1.0f);
    // One second had passed before the pause, so 59 frames bring the call to 1.983 s and the 60th
    // to the 2 s it was set for.
    t.frames(59);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "o:Ping"), 0);
    t.frames(1);
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "o:Ping"), 1);
}

TEST_F(Sequences, HandlersByNameTakeTheirArgumentAndMessagesWithoutReceiverAreIgnored) {
    engine::SceneObject& o = *ownerObject;
    // The result counts the handlers that took the message: 1 on a match, 0 for an unknown name or
    // an argument that does not convert.
    EXPECT_EQ(o.sendMessage("SetNumber", 7), 1);
    EXPECT_EQ(owner->number, 7);
    EXPECT_EQ(o.sendMessage("SetAmount", 3), 1) << "an int converts to a float handler";
    EXPECT_FLOAT_EQ(owner->amount, 3.0f);
    EXPECT_EQ(o.sendMessage("Say", std::string("hi")), 1);
    EXPECT_EQ(owner->label, "hi");
    EXPECT_EQ(o.sendMessage("NoSuchHandler"), 0);
    EXPECT_EQ(o.sendMessage("SetFlag", 2), 0) << "an int is not a bool";
    EXPECT_FALSE(owner->flag);
}

}  // namespace
