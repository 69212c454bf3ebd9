// Entry points for one thread report a call from another, in debug and sanitizer builds (a release
// build compiles the checks away). The rest of the suite, run in those builds, shows that calls
// from the right thread are never reported: the default report aborts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "support/thread_violations.h"

namespace {

TEST(ThreadContracts, TheWorldAndALogCaptureReportCallsFromAnotherThread) {
#if !ENGINE_THREAD_CHECKS
    GTEST_SKIP() << "a release build compiles the thread checks away";
#endif
    engine::World world;
    world.makeLive(world.createScene("here", 0));
    engine::LogCapture capture;
    test::ThreadViolations violations;
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* reported;
    };
    const Case cases[] = {
        {"a scene made", [&] { world.createScene("there", 1); }, "createScene for the main thread"},
        {"an object made", [&] { world.createObject("stray"); },
         "createObject for the main thread"},
        {"a search", [&] { world.find("stray"); }, "find for the main thread"},
        {"a frame's updates", [&] { world.runUpdate(); }, "runUpdate for the main thread"},
        {"a capture read", [&] { capture.lines(); }, "lines for the thread that made the capture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::thread(c.call).join();
        EXPECT_EQ(violations.take(), std::vector<std::string>{c.reported});
        c.call();
        EXPECT_TRUE(violations.take().empty()) << "the owner's own call was reported";
    }
}

}  // namespace
