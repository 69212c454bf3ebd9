// A weapon for a video: the showing its button started grants the weapon once it is paid, however
// and whenever the network reports it; a skipped or failed showing, or a video from another
// button, grants nothing.
#include <gtest/gtest.h>

#include "state/VideoRewards.h"
#include "support/ad_scene.h"
#include "support/video_report.h"

namespace {

// The AK47's video button and a plain one beside it.
const char* kScene = R"({"objects": [
  {"prefab": "adds"},
  {"name": "Canvas", "components": [{"type": "Canvas"},
     {"type": "VideoWeapon", "button": "Canvas/Ak", "record": "Ak47"}],
   "children": [{"prefab": "rewarded_button", "name": "Ak"},
                {"prefab": "rewarded_button", "name": "Plain"}]}
]})";

class VideoWeaponGrant : public test::AdScene {
protected:
    VideoWeaponGrant() { state::VideoRewards::reset(); }
    void start() {
        t.live(kScene);
        t.seconds(0.5);  // both networks have loaded by now
    }
    ads::RewardedVideos& at(const char* button) {
        return *t.at(std::string("Canvas/") + button).getComponent<ads::RewardedVideos>();
    }
    // The rewarded network's ad of a button, spent, so its next click asks the video network.
    void spend(const char* button) {
        at(button).ShowRewardedVideo();
        t.frames(2);
        ads().pressSkip();
        t.frames(2);
    }
    std::string ak() { return t->prefs().getString("Ak47"); }
};

class GrantedOnce : public VideoWeaponGrant, public ::testing::WithParamInterface<VideoReport> {};

TEST_P(GrantedOnce, AWatchedVideoRecordsTheWeaponAsAPurchaseWouldAndSavesAtOnce) {
    const VideoReport r = GetParam();
    force([&](engine::AdSettings& s) {
        s.repeatFinish = r.repeatFinish;
        s.lateFinish = r.lateFinish;
        s.rewardAfterClose = r.rewardAfterClose;
    });
    start();
    if (r.videoNetwork) spend("Ak");
    ASSERT_EQ(ak(), "");
    at("Ak").ShowRewardedVideo();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    if (r.sceneChangesBehindTheAd) t.live(R"({"objects": [{"name": "Elsewhere"}]})");
    untilClosable();
    closeAd();
    t.seconds(3);  // late and repeated reports come in
    EXPECT_EQ(ak(), "Eqak");
    EXPECT_EQ(engine::Log::count("video granted: Modern AK47"), 1);
    EXPECT_EQ(coins(), 500) << "the video pays its coins besides";
    EXPECT_FALSE(t->prefs().hasUnsavedChanges()) << "the grant is saved at once";
}

INSTANTIATE_TEST_SUITE_P(
    Reports, GrantedOnce,
    ::testing::Values(VideoReport{"reward_then_close", false, false, 0, false, false},
                      VideoReport{"close_then_reward_scene_gone", false, false, 0, true, true},
                      VideoReport{"video_network_finish", true, false, 0, false, false},
                      VideoReport{"finish_late_and_twice_scene_gone", true, true, 1.0, false,
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoWeaponGrant, NothingIsGrantedForAVideoGivenUpFailedOrShownByAnotherButton) {
    start();
    spend("Ak");                   // the rewarded network's, skipped
    at("Ak").ShowRewardedVideo();  // the video network's, skipped
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    ads().pressSkip();
    t.frames(2);
    EXPECT_EQ(ak(), "");

    force([](engine::AdSettings& s) { s.showFailRate = 1.0; });
    at("Ak").ShowRewardedVideo();
    t.frames(2);
    EXPECT_EQ(ak(), "");

    force([](engine::AdSettings& s) { s.showFailRate = 0.0; });
    at("Plain").ShowRewardedVideo();  // watched to the end: coins only
    t.frames(2);
    untilClosable();
    closeAd();
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(ak(), "") << "the plain button's video is no AK47 video";
    EXPECT_FALSE(engine::Log::contains("video granted: Modern AK47"));
}

}  // namespace
