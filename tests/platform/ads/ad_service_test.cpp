// The pieces under the two networks: the main-thread queue, the worker's clock, and the clear
// errors for a bad ads file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_service.h"
#include "platform/ads/ad_worker.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/screen_size.h"
#include "support/test_engine.h"

namespace {

TEST(MainThreadQueue, RunsWhatThreadsPostOnTheMainThreadInTheOrderEachPostedIt) {
    test::TestEngine t;
    engine::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    int offMain = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < kEach; ++n)
                queue.post([&, i, n] {
                    seen[i].push_back(n);
                    offMain += std::this_thread::get_id() != queue.mainThread();
                });
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(queue.drain(), size_t(kThreads * kEach));
    EXPECT_EQ(offMain, 0);
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_EQ(seen[i].size(), size_t(kEach));
        EXPECT_TRUE(std::is_sorted(seen[i].begin(), seen[i].end()))
            << "thread " << i << "'s events came out of order";
    }
}

TEST(MainThreadQueue, SkipsEventsWhoseComponentIsGoneAndRunsWhatEventsPostInTheNextDrain) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "components": [{"type": "Probe"}]}]})");
    engine::Component* a = t.at("A").components().back().get();
    engine::Component* b = t.at("B").components().back().get();
    engine::MainThreadQueue queue;
    std::vector<std::string> ran;
    const engine::ComponentId bId = b->id();
    queue.post(
        [&] {
            t->world().destroy(t.at("B"));
            t->world().processDestroys(t->clock().time());
            ran.push_back("ends B");
        },
        a->id());
    queue.post([&] { ran.push_back("for B"); }, bId);
    queue.post([&] {
        queue.post([&] { ran.push_back("posted by an event"); });
        ran.push_back("no owner");
    });
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"ends B", "no owner"}))
        << "the owner is checked when its event comes up";
    EXPECT_EQ(queue.skipped(), 1u);
    queue.drain();
    EXPECT_EQ(ran.back(), "posted by an event");
}

TEST(AdWorker, FiresTimersInDueOrderOnlyOnceTheAdsClockReachesThem) {
    engine::AdWorker worker("test");
    std::vector<std::string> fired;  // written on the worker, read after waitIdle
    worker.post([&] {
        worker.after(2.0, [&] { fired.push_back("b at 2"); });
        worker.after(1.0, [&] {
            fired.push_back("a at 1");
            worker.after(0.0, [&] { fired.push_back("set by a, due at once"); });
        });
        worker.after(2.0, [&] { fired.push_back("c at 2, after b"); });
    });
    worker.tick(0.99);
    worker.waitIdle();
    EXPECT_TRUE(fired.empty());
    worker.tick(2.0);
    worker.waitIdle();
    EXPECT_EQ(fired, (std::vector<std::string>{"a at 1", "set by a, due at once", "b at 2",
                                               "c at 2, after b"}));
}

struct BadFile {
    const char* name;
    std::string text;
    const char* says;
};

class BadAdsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadAdsFile, IsAnErrorThatSaysWhatIsWrong) {
    const BadFile& c = GetParam();
    const std::string path =
        ::testing::TempDir() + "/ads_" + std::to_string(getpid()) + "_" + c.name + ".json";
    std::ofstream(path) << c.text;
    engine::AdSettings settings;
    engine::HouseAds houseAds;
    try {
        engine::AdService::readFile(path, settings, houseAds);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    std::remove(path.c_str());
}

// A file with one ad of each format and these settings.
std::string withSettings(const char* settings) {
    return std::string(R"({"settings": )") + settings +
           R"(, "houseAds": [{"id": "i", "format": "interstitial", "title": "I"},
      {"id": "r", "format": "rewarded", "title": "R"}, {"id": "v", "format": "video", "title": "V"},
      {"id": "b", "format": "banner", "title": "B"}]})";
}
#define ADS(settings) withSettings(settings).c_str()

INSTANTIATE_TEST_SUITE_P(
    Files, BadAdsFile,
    ::testing::Values(
        BadFile{"syntax", "{\"settings\": ", "not valid JSON"},
        BadFile{"unknown_setting", ADS(R"({"fillrate": 1})"),
                "unknown ad setting 'fillrate'; the settings are fillRate, "},
        BadFile{"fill_out_of_range", ADS(R"({"fillRate": 1.5})"),
                "ad setting 'fillRate': expected a number from 0 to 1, got 1.5"},
        BadFile{"latency_order", ADS(R"({"latencyMin": 3, "latencyMax": 1})"),
                "'latencyMax' must not be below 'latencyMin'"},
        BadFile{"placement_kind", ADS(R"({"placements": {"video": "long"}})"),
                "placement 'video' must be \"rewarded\" or \"skippable\""},
        BadFile{"default_placement", ADS(R"({"defaultPlacement": "intro"})"),
                "'defaultPlacement' names 'intro', which is not one of the placements"},
        BadFile{"no_ads", R"({"settings": {}})", "\"houseAds\" is missing"},
        BadFile{"format", R"({"houseAds": [{"id": "x", "format": "poster", "title": "X"}]})",
                "format must be interstitial, rewarded, video or banner, got 'poster'"},
        BadFile{
            "colour",
            R"({"houseAds": [{"id": "x", "format": "banner", "title": "X", "background": "blue"}]})",
            "'background' must be a colour"},
        BadFile{"missing_format",
                R"({"houseAds": [{"id": "i", "format": "interstitial", "title": "I"}]})",
                "no house ad of format rewarded"},
        BadFile{"top_key", R"({"houseAd": []})", "unknown key 'houseAd'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsFile, TheShippedOneReadsAndAMissingOneLeavesTheNetworksWithNothingToShow) {
    engine::AdSettings settings;
    engine::HouseAds houseAds;
    engine::AdService::readFile(std::string(GAME_SOURCE_DIR) + "/assets/ads/ads.json", settings,
                                houseAds);
    EXPECT_EQ(settings.minInterstitialInterval, 0.0) << "no cap unless configured";
    EXPECT_FALSE(houseAds.of(engine::AdFormat::Banner).empty());

    engine::EngineOptions options;
    options.adsFile = ::testing::TempDir() + "/no-such-ads.json";
    engine::Engine e(options);
    EXPECT_TRUE(engine::Log::contains("no ads file at " + options.adsFile +
                                      ": the ad networks have nothing to show"));
    EXPECT_TRUE(e.ads().inventory().all().empty());
}

}  // namespace

// On a phone with a notch on either side and a home indicator the buttons that end an ad stay
// where a finger can reach them.
TEST(AdScreenLayout, TheCloseAndSkipButtonsKeepClearOfTheSafeInsets) {
    const glm::vec2 phone{2532, 1170};
    const engine::AdScreenLayout plain = engine::AdScreenLayout::forScreen(phone);
    test::SafeInsets notch({141, 141, 63, 0});
    const engine::AdScreenLayout safe = engine::AdScreenLayout::forScreen(phone);
    const engine::Rect reachable{{141, 63}, {phone.x - 141, phone.y}};
    for (const auto& [name, rect] :
         {std::pair{"close", safe.close}, std::pair{"skip", safe.skip}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(reachable.encloses(rect));
    }
    EXPECT_FALSE(reachable.encloses(plain.close)) << "without the insets it lies under the notch";
    EXPECT_EQ(safe.close.size(), plain.close.size()) << "moved, not shrunk";
}
