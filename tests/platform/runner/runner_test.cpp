// The one frame loop: drivers act around each frame in the order added, a driver or a quit ends
// the run between frames, the end runs once with the worst exit code, and a scenario's frames go
// on from where the last ones stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runner/runner.h"
#include "support/test_engine.h"

namespace {

// Writes down what it is asked to do, and ends the run or fails where told.
struct Tracer : engine::FrameDriver {
    Tracer(std::string n, std::vector<std::string>& into) : name(std::move(n)), log(into) {}
    bool beforeStep(engine::Runner& r, double dt) override {
        log.push_back(name + " before " + std::to_string(r.frameCount()) + " dt " +
                      std::to_string(dt));
        return r.frameCount() != stopBefore;
    }
    bool afterStep(engine::Runner& r) override {
        log.push_back(name + " after " + std::to_string(r.frameCount()));
        if (r.frameCount() == quitAfter) r.engine().application().quit();
        return true;
    }
    int finish(engine::Runner&) override {
        log.push_back(name + " finish");
        return code;
    }
    std::string name;
    std::vector<std::string>& log;
    long stopBefore = -1;
    long quitAfter = -1;
    int code = 0;
};

constexpr const char* kRunnerScene = R"({"objects": [{"name": "A"}]})";

}  // namespace

TEST(Runner, DriversActAroundEachFrameInTheOrderAddedAndTheEndRunsOnce) {
    test::TestEngine t;
    t.live(kRunnerScene);
    std::vector<std::string> log;
    Tracer a("a", log), b("b", log);
    b.code = 1;
    engine::RunOptions options;
    options.frameTime = 0.25;
    options.frames = 2;
    engine::Runner runner(*t, options);
    runner.add(a);
    runner.add(b);
    runner.fail(2);
    EXPECT_EQ(runner.run(), 2) << "the worst exit code is kept";
    EXPECT_EQ(runner.finish(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a before 0 dt 0.250000", "b before 0 dt 0.250000",
                                             "a after 1", "b after 1", "a before 1 dt 0.250000",
                                             "b before 1 dt 0.250000", "a after 2", "b after 2",
                                             "a finish", "b finish"}));
    EXPECT_EQ(t->clock().frameCount(), 2u);
    EXPECT_DOUBLE_EQ(t->clock().unscaledTime(), 0.5) << "fixed frames of the frame time";
}

TEST(Runner, ADriverOrAQuitEndsTheRunBetweenFrames) {
    struct Case {
        const char* what;
        long stopBefore, quitAfter;
        uint64_t stepped;
    };
    const Case cases[] = {
        {"a driver ends it before frame 4 steps", 3, -1, 3},
        {"the game quits in frame 2", -1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine t;
        t.live(kRunnerScene);
        std::vector<std::string> log;
        Tracer tracer("t", log);
        tracer.stopBefore = c.stopBefore;
        tracer.quitAfter = c.quitAfter;
        engine::Runner runner(*t);  // no frame limit: only the driver or the quit ends it
        runner.add(tracer);
        EXPECT_EQ(runner.run(), 0);
        EXPECT_EQ(t->clock().frameCount(), c.stepped);
        EXPECT_EQ(log.back(), "t finish");
        EXPECT_EQ(runner.steps(5), 0) << "an ended run steps no more";
    }
}

TEST(Runner, StepsGoOnFromTheLastAndFollowTheFrameTime) {
    test::TestEngine t;
    t.live(kRunnerScene);
    engine::Runner runner(*t);
    runner.setFrameTime(0.3);
    EXPECT_EQ(runner.steps(2), 2);
    runner.setFrameTime(0.25);
    EXPECT_EQ(runner.steps(3), 3);
    EXPECT_EQ(runner.frameCount(), 5);
    EXPECT_NEAR(t->clock().unscaledTime(), 1.35, 1e-6);
    t->application().quit();
    EXPECT_EQ(runner.steps(3), 0) << "a quit game steps no more frames";
}
