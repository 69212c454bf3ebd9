#pragma once
// The button that offers coins for a video: on a click it shows the rewarded ad network's
// rewarded ad when one is loaded, else asks the video ad network for its rewarded placement.
// A completed video pays 500 coins, saved at once, and pays it once however the networks report
// it (twice, late, after the scene changed, reward before or after the close).
#include <memory>
#include <string>

#include "platform/ads/ad_events.h"
#include "platform/ads/rewarded_ad_network.h"
#include "platform/ads/video_ad_network.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/task.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace ads {

class RewardedVideos : public engine::Component {
    COMPONENT(RewardedVideos)
public:
    static constexpr int kReward = 500;

    std::string adUnitId;
    std::string Pellar_RewardedId;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::string gameId = "mission-strike-house-video";
    engine::Ref<engine::Button> myButton;
    std::string myPlacementId = "rewardedVideo";
    // Says for a few seconds what a video paid ("+500 COINS PAID"), then shows its own text again:
    // the button's label. Wherever the player is when it pays: on this button, or on one of the
    // screen the player went on to.
    engine::Ref<engine::Text> paidNotice;
    static constexpr double kNoticeSeconds = 3.0;
    // Says on the running scene's first rewarded-video button that a video paid `coins`.
    static void announce(int coins);

    void ShowRewardedVideo();

    // The video ad network's listener callbacks.
    void OnVideoReady(const std::string& placementId);
    void OnVideoError(const std::string& message);
    void OnVideoStart(const std::string& placementId);
    // Static: it pays, and must pay even when the button's scene has gone by the time the
    // network reports the finish.
    static void OnVideoFinish(const engine::VideoFinish& finish);

    // The rewarded ad network's events.
    void HandleRewardedAdLoaded(engine::AdHandle& sender, const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(engine::AdHandle& sender, const engine::AdError& args);
    void HandleRewardedAdOpening(engine::AdHandle& sender, const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(engine::AdHandle& sender, const engine::AdError& args);
    static void HandleUserEarnedReward(engine::AdHandle& sender, const engine::AdReward& args);
    void HandleRewardedAdClosed(engine::AdHandle& sender, const engine::AdEventArgs& args);

protected:
    void started() override;
    void destroyed() override;

private:
    engine::Task hideNotice(uint64_t shownAt);

    int listener_ = 0;
    uint64_t noticesShown_ = 0;
    std::string noticeText_;  // what the notice showed before it said what was paid
};

}  // namespace ads
