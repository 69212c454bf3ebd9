// The rewarded-video button on both networks, forced through every path: what it shows, what it
// logs and what it pays.
#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "support/ad_scene.h"
#include "support/video_report.h"

namespace {

using engine::Log;

class RewardedVideo : public test::AdScene {
protected:
    // Settings that must affect the first load have to be forced before this call, since the half
    // second below already lets both networks load.
    void start() {
        t.live(test::kAdScene);
        t.seconds(0.5);  // both networks have loaded by now
    }
    engine::Button& myButton() {
        return *t.at("Canvas/RewardedButton").getComponent<engine::Button>();
    }
    // The rewarded network's ad is shown and spent, so the next click goes to the video network.
    void spendTheRewardedAd() {
        // With its ad loaded, the rewarded network gets this click. The skip then uses that ad up
        // without paying, so callers still have 0 coins afterwards. A failed ASSERT in here
        // returns from this helper only, and the calling test carries on.
        button().ShowRewardedVideo();
        t.frames(2);
        ads().pressSkip();
        t.frames(2);
        ASSERT_EQ(onScreen(), nullptr);
    }
};

// The balance is read at three points: 0 after the skipped rewarded ad, still 0 once the video may
// be closed, and 500 after the close. The middle check is what ties the payment to closing the ad
// and not to reaching its end.
TEST_F(RewardedVideo, FreshInstallFinishedVideoOfTheVideoNetworkPays500AndSaves) {
    start();
    spendTheRewardedAd();
    ASSERT_EQ(coins(), 0);
    button().ShowRewardedVideo();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->network, engine::AdNetworkKind::Video);
    EXPECT_EQ(onScreen()->placement, "rewardedVideo");
    untilClosable();
    EXPECT_EQ(coins(), 0) << "a video pays when it is closed after playing to the end";
    closeAd();
    EXPECT_EQ(coins(), 500);
    EXPECT_FALSE(t->prefs().hasUnsavedChanges()) << "the reward is saved at once";
}

// Unlike the video network, the rewarded network pays while its ad is still on screen: the 500 is
// there, and saved, before closeAd, and closing adds nothing. The forced 2.5 shows up in the log
// line only.
TEST_F(RewardedVideo, EarnedRewardOfAnotherAmountLogsItAndStillPays500SavedAtOnce) {
    force([](engine::AdSettings& s) { s.rewardAmount = 2.5; });
    start();
    EXPECT_TRUE(Log::contains("HandleRewardedAdLoaded event received"));
    button().ShowRewardedVideo();
    t.frames(2);
    EXPECT_TRUE(Log::contains("HandleRewardedAdOpening event received"));
    untilClosable();
    EXPECT_TRUE(Log::contains("HandleRewardedAdRewarded event received for 2.5 coins"));
    EXPECT_EQ(coins(), 500) << "the network's amount is only logged";
    EXPECT_FALSE(t->prefs().hasUnsavedChanges())
        << "an earned reward must not wait for some later save";
    closeAd();
    EXPECT_TRUE(Log::contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(coins(), 500);
}

TEST_F(RewardedVideo, SkippedVideosPayNothingAndTheVideoNetworksSkipLogsNothing) {
    start();
    spendTheRewardedAd();  // the rewarded network's ad, skipped: only its opening and closing lines
    EXPECT_EQ(coins(), 0);
    // Drops the lines from the first, skipped ad, so that the loop below judges only what the
    // second click wrote.
    Log::clear();
    button().ShowRewardedVideo();  // the video network's, skipped
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    ads().pressSkip();
    t.frames(2);
    EXPECT_EQ(coins(), 0);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with "ads: ". A line with any other beginning fails the test.
    for (const engine::LogLine& line : Log::lines())
        EXPECT_EQ(line.text.rfind("ads: ", 0), 0u)
            << "the button wrote '" << line.text << "' for a skipped video";
}

TEST_F(RewardedVideo, AFailedVideoWarnsAndPaysNothing) {
    start();
    spendTheRewardedAd();
    // Forced only now, because the rewarded ad had to open normally first. The video is already
    // loaded by this point, so it is the show that fails and not the load.
    force([](engine::AdSettings& s) { s.showFailRate = 1.0; });
    button().ShowRewardedVideo();
    t.frames(2);
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_TRUE(Log::contains("The ad did not finish due to an error."));
    EXPECT_EQ(coins(), 0);
}

TEST_F(RewardedVideo, AClickWithNothingReadyStillAsksTheVideoNetworkWhichReportsAFailure) {
    // Has to come before start(), or the networks would fill their first requests and the button
    // would become interactable.
    force([](engine::AdSettings& s) { s.fillRate = 0.0; });
    start();
    EXPECT_TRUE(
        Log::contains("HandleRewardedAdFailedToLoad event received with message: No fill: no ad is "
                      "available for this ad unit"));
    EXPECT_FALSE(myButton().interactable) << "nothing ever reported the rewarded placement ready";
    // Calls the method directly, since the button is not interactable here. The request still
    // reaches the video network, which counts one show and reports the error.
    button().ShowRewardedVideo();
    t.frames(2);
    EXPECT_EQ(ads().video().showsRequested(), 1);
    EXPECT_TRUE(Log::contains("The ad did not finish due to an error."));
}

TEST_F(RewardedVideo, TheButtonWaitsForTheRewardedPlacementAndIgnoresOthers) {
    force([](engine::AdSettings& s) {
        s.placements = {{"video", false}, {"rewardedVideo", true}, {"other", true}};
    });
    // Loads the scene by hand instead of through start(), whose half second would already have
    // made the placement ready and hidden the waiting state.
    t.live(test::kAdScene);
    t.frames(1);
    EXPECT_FALSE(myButton().interactable)
        << "at the first start the network has no placement ready";
    button().OnVideoReady("other");
    EXPECT_FALSE(myButton().interactable) << "another placement leaves the button as it was";
    t.seconds(0.5);
    EXPECT_TRUE(myButton().interactable);
    // A later scene finds the placement ready already.
    t.live(test::kAdScene);
    // One frame is enough this time, where the first scene needed the half second: readiness
    // belongs to the network and outlasts the scene, so the new button must pick it up at its
    // start and not wait for another ready event.
    t.frames(1);
    EXPECT_TRUE(myButton().interactable);
}

TEST_F(RewardedVideo, TheSecondClickAfterTheRewardedAdWasShownGoesToTheVideoNetwork) {
    start();
    button().ShowRewardedVideo();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->network, engine::AdNetworkKind::Rewarded);
    untilClosable();
    closeAd();
    t.seconds(1);  // no reload of the rewarded ad, however long the player waits
    button().ShowRewardedVideo();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->network, engine::AdNetworkKind::Video);
    // Interstitials are counted by the rewarded network too, hence 2 and not 1. The count is read
    // after the extra second and the second click, so a reload set off by either would make it 3.
    EXPECT_EQ(ads().rewarded().loadsRequested(), 2)
        << "the rewarded ad and the controller's interstitial, once each";
}

TEST_F(RewardedVideo, AFinishedDefaultPlacementVideoAlsoPaysWhileTheButtonListens) {
    start();
    // Starts the video from the ad controller and not from the button. The 500 coins still arrive
    // because the button's finish handling does not depend on which placement was played.
    manager().KorvJust();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->placement, "video");
    untilClosable();
    closeAd();
    EXPECT_EQ(coins(), 500) << "the finish of any placement pays, as the game always did";
}

// However a network reports one completed video, it pays 500 once.

class ExactlyOnce : public RewardedVideo, public ::testing::WithParamInterface<VideoReport> {};

TEST_P(ExactlyOnce, OneCompletedVideoPays500Once) {
    const VideoReport r = GetParam();
    // Forced before start() so that the reporting order is settled before any ad is loaded or
    // shown.
    force([&](engine::AdSettings& s) {
        s.repeatFinish = r.repeatFinish;
        s.lateFinish = r.lateFinish;
        s.rewardAfterClose = r.rewardAfterClose;
    });
    start();
    if (r.videoNetwork) spendTheRewardedAd();
    button().ShowRewardedVideo();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    // Replaces the scene while the ad is on screen, so the button that asked for the video is gone
    // when it completes. The reward must still be paid, which is why nothing after this line calls
    // button().
    if (r.sceneChangesBehindTheAd) t.live(R"({"objects": [{"name": "Elsewhere"}]})");
    untilClosable();
    closeAd();
    // Longer than the largest lateFinish in the table, 1.0, so a delayed report has arrived before
    // the coins are counted. Checking earlier could miss a second payment.
    t.seconds(3);  // late and repeated reports come in
    EXPECT_EQ(coins(), 500);
    EXPECT_FALSE(t->prefs().hasUnsavedChanges());
}

// After the name, each row gives videoNetwork, repeatFinish, lateFinish, rewardAfterClose and
// sceneChangesBehindTheAd. The last row, for example, uses the video network, reports the finish
// twice and 1.0 late, and changes the scene behind the ad. The name also becomes the test's
// suffix, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reports, ExactlyOnce,
    ::testing::Values(
        VideoReport{"reward_then_close", false, false, 0, false, false},
        VideoReport{"close_then_reward", false, false, 0, true, false},
        VideoReport{"close_then_reward_scene_gone", false, false, 0, true, true},
        VideoReport{"reward_scene_gone", false, false, 0, false, true},
        VideoReport{"finish_twice", true, true, 0, false, false},
        VideoReport{"finish_late_after_the_scene_changed", true, false, 1.0, false, true},
        VideoReport{"finish_late_and_twice_scene_gone", true, true, 1.0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
