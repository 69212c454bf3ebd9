// The log's sinks: a capture sees what was written while it was installed, a bounded one (the log's
// own ring is one) only the latest lines, and lines from other threads arrive whole and in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace {

TEST(Log, ACaptureSeesTheLinesOfItsLifetimeAndABoundedOneOnlyTheLatest) {
    engine::Log::info("before");
    {
        // The capture is installed for this block alone, so its closing brace takes it out of the
        // log before "after" is written.
        engine::ScopedLogCapture capture;
        engine::Log::warning("during");
        EXPECT_EQ(capture.count("during"), 1);
        EXPECT_FALSE(capture.contains("before")) << "a capture starts empty";
        EXPECT_EQ(engine::Log::count("during"), 1) << "the lookups read the capture installed last";
    }
    engine::Log::info("after");

    engine::LogCapture latest(3);
    engine::Log::addSink(latest);
    for (int i = 0; i < 10; ++i) engine::Log::info("line " + std::to_string(i));
    engine::Log::removeSink(latest);
    engine::Log::info("not seen");
    std::vector<std::string> kept;
    for (const engine::LogLine& l : latest.lines()) kept.push_back(l.text);
    EXPECT_EQ(kept, (std::vector<std::string>{"line 7", "line 8", "line 9"}));
}

TEST(LogFromWorkers, LinesFromOtherThreadsArriveWholeAndInTheOrderEachThreadWroteThem) {
    engine::ScopedLogCapture capture;
    constexpr int kThreads = 4, kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int n = 0; n < kEach; ++n)
                engine::Log::info("worker " + std::to_string(t) + " line " + std::to_string(n));
        });
    // The main thread writes while the workers do, so five threads compete for the log with 1500
    // lines in all.
    for (int n = 0; n < kEach; ++n) engine::Log::info("main line " + std::to_string(n));
    // The joins come before the read, so that no line is still being added while the lines are
    // walked.
    for (std::thread& th : threads) th.join();

    std::vector<int> next(kThreads, 0);
    int mainNext = 0;
    for (const engine::LogLine& l : capture.lines()) {
        int t = 0, n = 0;
        // A result of 2 means both numbers were read. Text cut off inside a worker's line, such as
        // "worker 1 li", gives 1 and fails the comparison with a main line below.
        if (std::sscanf(l.text.c_str(), "worker %d line %d", &t, &n) == 2) {
            ASSERT_EQ(n, next[t]) << "worker " << t << "'s lines came out of order";
            ++next[t];
        } else {
            ASSERT_EQ(l.text, "main line " + std::to_string(mainNext)) << "a line came apart";
            ++mainNext;
        }
    }
    EXPECT_EQ(mainNext, kEach);
    // The loop cannot notice lines missing from a thread's end; the totals do.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach) << "worker " << t;
}

}  // namespace
