// The pieces under the two networks: the main-thread queue, the worker's clock, and the clear
// errors for a bad ads file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_service.h"
#include "platform/ads/ad_worker.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/load_context.h"
#include "support/screen_size.h"
#include "support/test_engine.h"
#include "support/thread_violations.h"

namespace {

// Four threads post 500 events each, and a single drain has to run all 2000. Order is checked only
// within each thread, because how the four interleave is up to the scheduler.
TEST(MainThreadQueue, RunsWhatThreadsPostOnTheMainThreadInTheOrderEachPostedIt) {
    test::TestEngine t;
    engine::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    // Sized before a thread starts, so an event only indexes into it. Neither this nor offMain has
    // a lock: both are touched only inside events, which holds up as long as drain() runs them all
    // on one thread.
    std::vector<std::vector<int>> seen(kThreads);
    int offMain = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < kEach; ++n)
                queue.post([&, i, n] {
                    // i and n are captured by value because both loops have moved on by the time
                    // the event runs.
                    seen[i].push_back(n);
                    offMain += std::this_thread::get_id() != queue.mainThread();
                });
        });
    // With all the posters finished, nothing can arrive during the drain, so the count below is
    // exact.
    for (auto& th : threads) th.join();
    EXPECT_EQ(queue.drain(), size_t(kThreads * kEach));
    EXPECT_EQ(offMain, 0);
    for (int i = 0; i < kThreads; ++i) {
        // The size is asserted first, since an empty or short list would also pass as sorted.
        ASSERT_EQ(seen[i].size(), size_t(kEach));
        // Each thread posts 0 to 499 in rising order, so a sorted list of full length is the
        // posting order.
        EXPECT_TRUE(std::is_sorted(seen[i].begin(), seen[i].end()))
            << "thread " << i << "'s events came out of order";
    }
}

// The first event destroys B, the second belongs to a component of B, and the third belongs to no
// component and posts a fourth. All three are queued before the drain, while B still stands.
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
            // destroy() is followed by processDestroys() inside the same event, so B is already
            // gone when the next event of this same drain comes up.
            t->world().destroy(t.at("B"));
            t->world().processDestroys(t->clock().time());
            ran.push_back("ends B");
        },
        a->id());
    // The queue is given the component's id and not a pointer, so it can ask whether the owner
    // still exists without touching a destroyed object.
    queue.post([&] { ran.push_back("for B"); }, bId);
    // Posted without an id, so no component's end can skip it. The post inside it happens while
    // the queue is being drained.
    queue.post([&] {
        queue.post([&] { ran.push_back("posted by an event"); });
        ran.push_back("no owner");
    });
    // Only events that ran are counted: the one for B is left out, and the one posted during this
    // drain waits for the next.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"ends B", "no owner"}))
        << "the owner is checked when its event comes up";
    EXPECT_EQ(queue.skipped(), 1u);
    queue.drain();
    EXPECT_EQ(ran.back(), "posted by an event");
}

// The test moves the worker's clock by hand with tick(), so no real time has to pass. Each check
// follows a waitIdle(), which lets the worker finish before this thread reads the list.
TEST(AdWorker, FiresTimersInDueOrderOnlyOnceTheAdsClockReachesThem) {
    engine::AdWorker worker("test");
    std::vector<std::string> fired;  // written on the worker, read after waitIdle
    // The timers are set from inside a posted task because after() may only be called on the
    // worker's own thread.
    worker.post([&] {
        worker.after(2.0, [&] { fired.push_back("b at 2"); });
        worker.after(1.0, [&] {
            fired.push_back("a at 1");
            // Set while timers are already firing and with no delay, so it has to run within the
            // same tick and ahead of those due at 2.
            worker.after(0.0, [&] { fired.push_back("set by a, due at once"); });
        });
        worker.after(2.0, [&] { fired.push_back("c at 2, after b"); });
    });
    // Just short of the earliest due time, 1.0, so nothing may fire yet.
    worker.tick(0.99);
    worker.waitIdle();
    EXPECT_TRUE(fired.empty());
    // This tick passes every due time at once. The timer at 1 goes first although it was set
    // second, then the one it sets itself, and the two due at 2 keep the order in which they were
    // set.
    worker.tick(2.0);
    worker.waitIdle();
    EXPECT_EQ(fired, (std::vector<std::string>{"a at 1", "set by a, due at once", "b at 2",
                                               "c at 2, after b"}));
}

// The networks' books are split between the main thread and each worker; a call on the wrong side
// of the split is reported where it is made (debug and sanitizer builds).
TEST(ThreadContracts, TheAdsAndTheStoreReportCallsFromTheWrongThread) {
#if !ENGINE_THREAD_CHECKS
    GTEST_SKIP() << "a release build compiles the thread checks away";
#endif
    test::TestEngine t;
    engine::AdService& ads = t->ads();
    test::ThreadViolations violations;
    struct Case {
        const char* what;
        std::function<void()> call;
        // The full text of the one report the call must cause, not a part of it.
        const char* reported;
    };
    const Case cases[] = {
        {"a main-side question asked on the video worker",
         [&] {
             ads.video().worker().post([&] { (void)ads.video().isReady("rewardedVideo"); });
             // The call above runs later, on the worker. Without this wait, take() could look
             // before the report has been made.
             ads.waitForWorkers();
         },
         "isReady for the main thread"},
        {"the rewarded worker's timer set from the main thread",
         [&] { ads.rewarded().worker().after(1.0, [] {}); }, "after for the ad worker's thread"},
        {"the queue drained on a thread of its own",
         [&] { std::thread([&] { ads.drain(); }).join(); }, "drain for the main thread"},
        {"the store read on a thread of its own",
         [&] { std::thread([&] { (void)t->prefs().getInt("coins"); }).join(); },
         "getInt for the main thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        // Compared with a list of one, so a second report fails the case as well. Each case
        // expects only its own, so take() must leave nothing behind for the next.
        EXPECT_EQ(violations.take(), std::vector<std::string>{c.reported});
    }
}

struct BadFile {
    // Becomes part of both the temporary file's name and the test's name, so it must be unique in
    // the list and hold only letters, digits and underscores.
    const char* name;
    // An owning string, because ADS() yields a pointer into a temporary that is gone once the list
    // of cases has been built.
    std::string text;
    // A part of the expected message, long enough to pin down the field and the reason.
    const char* says;
};

class BadAdsFile : public ::testing::TestWithParam<BadFile> {};

// Writes the case's text to a file of its own, reads it back through the service, and expects a
// std::runtime_error. An exception of another type is not caught here and fails the test.
TEST_P(BadAdsFile, IsAnErrorThatSaysWhatIsWrong) {
    const BadFile& c = GetParam();
    // The process id and the case name keep test processes that run side by side from writing over
    // each other's files.
    const std::string path =
        ::testing::TempDir() + "/ads_" + std::to_string(getpid()) + "_" + c.name + ".json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // readFile opens the path.
    std::ofstream(path) << c.text;
    engine::AdSettings settings;
    engine::HouseAds houseAds;
    try {
        engine::AdService::readFile(path, settings, houseAds);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // The message has to name the file as well as the fault, so that whoever edits it knows
        // where to look.
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    std::remove(path.c_str());
}

// A file with one ad of each format and these settings.
std::string withSettings(const char* settings) {
    // The settings are spliced in as raw JSON: {"fillRate": 1.5} becomes {"settings": {"fillRate":
    // 1.5}, "houseAds": [...]}. With all four formats present, the error for a missing format
    // cannot stand in for the one a case is after.
    return std::string(R"({"settings": )") + settings +
           R"(, "houseAds": [{"id": "i", "format": "interstitial", "title": "I"},
      {"id": "r", "format": "rewarded", "title": "R"}, {"id": "v", "format": "video", "title": "V"},
      {"id": "b", "format": "banner", "title": "B"}]})";
}
// The pointer is good only until the end of the full expression it stands in. That is enough for
// BadFile, whose text member copies the characters; do not keep the pointer in a variable.
#define ADS(settings) withSettings(settings).c_str()

// The function at the end names each case after its name field, so the first one runs as
// Files/BadAdsFile.IsAnErrorThatSaysWhatIsWrong/syntax.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAdsFile,
    ::testing::Values(
        BadFile{"syntax", "{\"settings\": ", "not valid JSON"},
        BadFile{"unknown_setting", ADS(R"({"fillrate": 1})"),
                "field 'settings.fillrate': unknown key (the record has fillRate, "},
        BadFile{"fill_out_of_range", ADS(R"({"fillRate": 1.5})"),
                "field 'settings.fillRate': expected a number from 0 to 1, got 1.5"},
        BadFile{"latency_order", ADS(R"({"latencyMin": 3, "latencyMax": 1})"),
                "field 'settings.latencyMax': expected a number not below latencyMin (3)"},
        BadFile{"placement_kind", ADS(R"({"placements": {"video": "long"}})"),
                "field 'settings.placements.video': expected \"rewarded\" or \"skippable\", got "
                "\"long\""},
        BadFile{"default_placement", ADS(R"({"defaultPlacement": "intro"})"),
                "field 'settings.defaultPlacement': expected one of the placements, got \"intro\""},
        BadFile{"no_ads", R"({"settings": {}})", "\"houseAds\" is missing"},
        BadFile{
            "format", R"({"houseAds": [{"id": "x", "format": "poster", "title": "X"}]})",
            "field 'houseAds[0].format': expected one of interstitial, rewarded, video, banner, "
            "got \"poster\""},
        BadFile{
            "colour",
            R"({"houseAds": [{"id": "x", "format": "banner", "title": "X", "background": "blue"}]})",
            "field 'houseAds[0].background': expected a colour \"#rrggbb\" or \"#rrggbbaa\", got "
            "\"blue\""},
        // A sign where a digit belongs once read as a colour below 0 (found by the fuzzer).
        BadFile{
            "colour_signed",
            R"({"houseAds": [{"id": "x", "format": "banner", "title": "X", "background": "#-f2b14"}]})",
            "field 'houseAds[0].background': expected a colour \"#rrggbb\" or \"#rrggbbaa\", got "
            "\"#-f2b14\""},
        BadFile{"missing_format",
                R"({"houseAds": [{"id": "i", "format": "interstitial", "title": "I"}]})",
                "no house ad of format rewarded"},
        BadFile{"top_key", R"({"houseAd": []})",
                "field 'houseAd': unknown key (the record has settings and houseAds)"},
        // Numbers beyond a double, keys given twice, and every kind of value of an ad: the
        // same codec and the same form of error as a scene file.
        BadFile{"beyond_double", ADS(R"({"retryAfter": 1e400})"),
                "field 'settings.retryAfter': expected a number from 0.1 to 3600, got a number "
                "above 1.8e308"},
        BadFile{"seed_negative", ADS(R"({"seed": -1})"),
                "field 'settings.seed': expected a whole number from 0 to 18446744073709551615, "
                "got -1"},
        BadFile{"twice", ADS(R"({"fillRate": 1, "fillRate": 0})"),
                "key 'settings.fillRate' is given twice"},
        BadFile{"empty_text", ADS(R"({"rewardType": ""})"),
                "field 'settings.rewardType': expected a text that is not empty, got \"\""},
        BadFile{
            "emblem",
            R"({"houseAds": [{"id": "x", "format": "banner", "title": "X", "emblem": "star"}]})",
            "field 'houseAds[0].emblem': expected one of crosshair, mountains, snowflake, "
            "coin, got \"star\""},
        BadFile{
            "colour_beyond_one",
            R"({"houseAds": [{"id": "x", "format": "banner", "title": "X", "accent": [2, 0, 0]}]})",
            "field 'houseAds[0].accent[0]': expected a number from 0 to 1, got 2"},
        BadFile{"no_title", R"({"houseAds": [{"id": "x", "format": "banner"}]})",
                "field 'houseAds[0]': \"title\" is missing"},
        BadFile{"same_id",
                R"({"houseAds": [{"id": "x", "format": "banner", "title": "X"},
                                 {"id": "x", "format": "video", "title": "Y"}]})",
                "field 'houseAds[1].id': expected an id no other ad has, got \"x\""},
        BadFile{"ad_not_object", R"({"houseAds": [3]})",
                "field 'houseAds[0]': expected an object with id, format, title, body, "
                "background, accent and emblem, got 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a scenario's `ads SETTING VALUE` says, through the same record: a refused value leaves
// every setting as it was.
TEST(AdSettings, OneSettingFromTextIsReadAsTheFileReadsIt) {
    engine::AdSettings s;
    s.set("fillRate", "0.25");
    s.set("rewardType", "gems");
    // This replaces the whole map and does not add to it: only video and intro are left
    // afterwards.
    s.set("placements", R"({"video": "rewarded", "intro": "skippable"})");
    EXPECT_EQ(s.fillRate, 0.25);
    EXPECT_EQ(s.rewardType, "gems") << "a bare word is a text";
    // The flag is true for "rewarded" and false for "skippable".
    EXPECT_EQ(s.placements, (engine::AdPlacements{{"video", true}, {"intro", false}}));
    // The rules between fields are checked too, so the field named can differ from the one set. A
    // latencyMin of 3 is refused by way of latencyMax, and placements holding only intro are
    // refused because defaultPlacement is still video.
    const struct {
        const char* key;
        const char* value;
        const char* says;
    } refused[] = {
        {"fillRate", "2", "ad settings, field 'fillRate': expected a number from 0 to 1, got 2"},
        {"fillRate", "1e400",
         "field 'fillRate': expected a number from 0 to 1, got a number above"},
        {"latencyMin", "3", "field 'latencyMax': expected a number not below latencyMin (3)"},
        {"lockstep", "maybe", "field 'lockstep': expected true or false, got \"maybe\""},
        {"placements", R"({"intro": "rewarded"})",
         "field 'defaultPlacement': expected one of the placements, got \"video\""},
        {"fillrate", "1", "field 'fillrate': unknown key (the record has fillRate, "},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.key + std::string(" ") + r.value);
        // Copied anew for each case, so the checks below compare against the state just before the
        // refused call.
        const engine::AdSettings before = s;
        try {
            s.set(r.key, r.value);
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
        // These are the two numbers the refused cases try to change, to 2 or 1e400 and to 3, so a
        // value stored before its check would show up here.
        EXPECT_EQ(s.fillRate, before.fillRate);
        EXPECT_EQ(s.latencyMin, before.latencyMin);
    }
}

TEST(AdsFile, TheShippedOneReadsAndAMissingOneLeavesTheNetworksWithNothingToShow) {
    engine::AdSettings settings;
    engine::HouseAds houseAds;
    // GAME_SOURCE_DIR is set by the build, so this reads the real file from the source tree and a
    // bad edit to that file fails here.
    engine::AdService::readFile(std::string(GAME_SOURCE_DIR) + "/assets/ads/ads.json", settings,
                                houseAds);
    EXPECT_EQ(settings.minInterstitialInterval, 90.0) << "one full-screen ad per 90 s of play";
    EXPECT_EQ(settings.videoSkipAfter, 5.0);
    EXPECT_FALSE(settings.showOverFrozenGame);
    EXPECT_FALSE(houseAds.of(engine::AdFormat::Banner).empty());

    engine::EngineOptions options;
    // Unlike a broken file, a missing one does not stop the engine from being built. It is
    // reported in the log, and the inventory stays empty.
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
    test::TestEngine t;  // whose screen has the insets
    const glm::vec2 phone{2532, 1170};
    // forScreen is given only the size and picks up the insets by itself, so this layout has to be
    // made before the notch is set below.
    const engine::AdScreenLayout plain = engine::AdScreenLayout::forScreen(phone);
    test::SafeInsets notch({141, 141, 63, 0});
    const engine::AdScreenLayout safe = engine::AdScreenLayout::forScreen(phone);
    // For this phone the corners are (141, 63) and (2391, 1170): 141 is taken off each side and 63
    // off the low end of y.
    const engine::Rect reachable{{141, 63}, {phone.x - 141, phone.y}};
    for (const auto& [name, rect] :
         {std::pair{"close", safe.close}, std::pair{"skip", safe.skip}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(reachable.encloses(rect));
    }
    // Shows that the check above can fail: without insets the close button falls outside the
    // reachable area.
    EXPECT_FALSE(reachable.encloses(plain.close)) << "without the insets it lies under the notch";
    EXPECT_EQ(safe.close.size(), plain.close.size()) << "moved, not shrunk";
}
