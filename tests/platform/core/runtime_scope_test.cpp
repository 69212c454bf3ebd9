// The current runtime, for code without an object: the latest scope still open on the thread, so
// an engine destroyed before one made after it leaves the later one current, and a worker thread
// reaches none.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/core/runtime.h"

namespace {

TEST(RuntimeScope, TheLatestScopeStillOpenIsCurrentAndAWorkerThreadHasNone) {
    engine::Runtime a, b;
    EXPECT_FALSE(engine::Runtime::exists()) << "making a runtime does not make it current";
    auto outer = std::make_unique<engine::Runtime::Scope>(a);
    EXPECT_EQ(&engine::Runtime::current(), &a);
    {
        engine::Runtime::Scope inner(b);
        EXPECT_EQ(&engine::Runtime::current(), &b);
        outer.reset();
        EXPECT_EQ(&engine::Runtime::current(), &b)
            << "the outer scope closing first took the inner";
        bool seenOnWorker = true;
        std::thread([&] { seenOnWorker = engine::Runtime::exists(); }).join();
        EXPECT_FALSE(seenOnWorker) << "a worker thread reached the main thread's runtime";
    }
    EXPECT_FALSE(engine::Runtime::exists());
    EXPECT_THROW(engine::Runtime::current(), std::logic_error);
}

}  // namespace
