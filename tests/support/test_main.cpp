// The test programs' main. Tests read the log through Log::contains, count and lines, so the
// whole run writes into a capture, cleared as each test starts: a test sees its own lines only,
// and a run of every test in one process keeps one test's lines at a time.
#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {

class FreshLogPerTest : public testing::EmptyTestEventListener {
public:
    explicit FreshLogPerTest(engine::LogCapture& capture) : capture_(capture) {}
    void OnTestStart(const testing::TestInfo&) override { capture_.clear(); }

private:
    engine::LogCapture& capture_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::ScopedLogCapture capture;
    testing::UnitTest::GetInstance()->listeners().Append(new FreshLogPerTest(capture));
    return RUN_ALL_TESTS();
}
