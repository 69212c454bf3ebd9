// The networks raise their events on worker threads; the game must only ever see them on the main
// thread, after the queue, and never on a component that is gone. Run under ThreadSanitizer by
// .ci/run (`ctest --preset tsan`).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/ad_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

class AdThreads : public test::AdScene {
protected:
    AdThreads() {
        force([](engine::AdSettings& s) {
            s.lockstep = false;  // events come in whenever the workers get to them
            s.fillRate = 1.0;
            s.latencyMin = 0.0;
            s.latencyMax = 0.05;
            s.rewardedLength = 0.2;
            s.videoLength = 0.2;
            s.videoSkipAfter = 0.0;
            s.interstitialCloseAfter = 0.1;
            s.repeatFinish = true;
            s.seed = 7;
        });
        mainThread = std::this_thread::get_id();
    }
    // Steps frames until `done` (giving the workers a moment between frames) or the deadline.
    template <class Done>
    bool stepUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            t.frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Adds handlers of its own on this scene's button and ad, each checking the thread it runs on.
    void watchThreads() {
        ads::RewardedVideos& b = button();
        auto check = [this](const char*) {
            ++handled;
            if (std::this_thread::get_id() != mainThread) ++offMain;
        };
        engine::VideoAdListener l;
        l.onReady = [check](const std::string&) { check("ready"); };
        l.onStart = [check](const std::string&) { check("start"); };
        l.onError = [check](const std::string&) { check("error"); };
        l.onFinish = [check](const engine::VideoFinish&) { check("finish"); };
        ads().video().addListener(b, l);
        auto any = [check](engine::AdHandle&, const auto&) { check("rewarded ad"); };
        b.rewardedAd->loaded.subscribe(b, any);
        b.rewardedAd->opening.subscribe(b, any);
        b.rewardedAd->userEarnedReward.subscribe(b, any);
        b.rewardedAd->closed.subscribe(b, any);
    }

    std::thread::id mainThread;
    std::atomic<int> handled{0};
    std::atomic<int> offMain{0};
};

TEST_F(AdThreads, BurstsWhileScenesLoadAndUnloadRunOnTheMainThreadAndEachCompletedVideoPaysOnce) {
    constexpr int kCycles = 24;
    constexpr int kBurstThreads = 4;
    constexpr int kBurst = 150;
    std::atomic<int> burstRan{0};
    int completed = 0, posted = 0, lastBursts = 0;

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        t.live(test::kAdScene);
        t.frames(1);
        watchThreads();
        // Bursts from threads of their own, aimed at this scene's button: one while the frames
        // below run, and one just before the scene is replaced, all of which must be skipped.
        const engine::ComponentId owner = button().id();
        auto burstFor = [&](std::vector<std::thread>& threads) {
            for (int i = 0; i < kBurstThreads; ++i)
                threads.emplace_back([&, owner] {
                    for (int n = 0; n < kBurst; ++n)
                        ads().queue().post(
                            [&] {
                                ++burstRan;
                                if (std::this_thread::get_id() != mainThread) ++offMain;
                            },
                            owner);
                });
            posted += kBurstThreads * kBurst;
        };
        std::vector<std::thread> burst;
        burstFor(burst);
        ASSERT_TRUE(stepUntil([&] {
            return (button().rewardedAd && button().rewardedAd->isLoaded()) ||
                   ads().video().isReady("rewardedVideo");
        })) << "nothing loaded";
        button().ShowRewardedVideo();
        ASSERT_TRUE(stepUntil([&] { return onScreen() != nullptr; })) << "the ad never opened";
        if (cycle % 3 == 1) {
            std::vector<std::thread> last;
            burstFor(last);
            for (std::thread& th : last) th.join();
            lastBursts += kBurstThreads * kBurst;
            t.live(test::kAdScene);  // a scene change behind the ad
        }
        if (cycle % 4 == 2) {
            // Gives up: pays nothing. On a slow machine the short video may have played out
            // before the worker sees the skip; then the skip is no longer offered and the video
            // pays when it is closed, as any completed one.
            ads().pressSkip();
            ASSERT_TRUE(stepUntil([&] { return !onScreen() || onScreen()->closable; }));
        }
        if (onScreen()) {
            ASSERT_TRUE(stepUntil([&] { return onScreen() && onScreen()->closable; }));
            completed += onScreen()->completed ? 1 : 0;
            ads().pressClose();
        }
        ASSERT_TRUE(stepUntil([&] { return onScreen() == nullptr; })) << "the ad never closed";
        for (std::thread& th : burst) th.join();
    }
    // Repeated finishes come in half a second after each close.
    t.seconds(1);
    ads().waitForWorkers();
    t.frames(2);

    EXPECT_EQ(offMain.load(), 0) << "a handler ran off the main thread";
    EXPECT_GT(handled.load(), kCycles * 3);
    EXPECT_EQ(burstRan.load() + static_cast<int>(ads().queue().skipped()), posted)
        << "every event ran or was skipped";
    EXPECT_GE(static_cast<int>(ads().queue().skipped()), lastBursts)
        << "events for a component whose scene had gone by the time they came up were run";
    EXPECT_GT(completed, kCycles / 2);
    EXPECT_EQ(coins(), completed * 500) << "each completed video pays exactly once";
}

}  // namespace
