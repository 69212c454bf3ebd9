#include "ads/RewardedVideos.h"

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace ads {

using engine::subsystem;

void RewardedVideos::describe(engine::Describe<RewardedVideos>& d) {
    d.field("adUnitId", &RewardedVideos::adUnitId)
        .field("Pellar_RewardedId", &RewardedVideos::Pellar_RewardedId)
        .field("gameId", &RewardedVideos::gameId)
        .field("myButton", &RewardedVideos::myButton)
        .field("myPlacementId", &RewardedVideos::myPlacementId)
        .handler("ShowRewardedVideo", &RewardedVideos::ShowRewardedVideo);
}
DEFINE_COMPONENT(RewardedVideos)

namespace {

// One showing pays once, whichever network and however many listeners report it; the coins are
// on disk before the ad closes (the player waited a whole video for them), so a game killed right
// after a reward keeps it.
void pay(uint64_t show) {
    if (!subsystem<engine::AdService>().settleReward(show)) return;
    keys::coins.set(keys::coins.get() + RewardedVideos::kReward);
    keys::saveNow();
}

// A double in its general text form: 10 gives "10", 2.5 gives "2.5".
std::string general(double value) {
    return engine::shortestNumberText(value);
}

}  // namespace

void RewardedVideos::started() {
    auto& video = subsystem<engine::VideoAdNetwork>();
    myButton = getComponent<engine::Button>();
    if (!myButton) {
        engine::Log::error("RewardedVideos on '" + object().path() +
                           "' needs a Button on the same object; it does not start");
        return;
    }
    myButton->interactable = video.isReady(myPlacementId);
    engine::Ref<RewardedVideos> self(this);
    myButton->onClick.addListener([self](const engine::Arg&) {
        if (RewardedVideos* me = self.get()) me->ShowRewardedVideo();
    });

    engine::VideoAdListener listener;
    listener.onReady = [self](const std::string& p) { self->OnVideoReady(p); };
    listener.onStart = [self](const std::string& p) { self->OnVideoStart(p); };
    listener.onError = [self](const std::string& m) { self->OnVideoError(m); };
    listener.onFinish = &RewardedVideos::OnVideoFinish;
    listener_ = video.addListener(*this, std::move(listener));
    video.initialize(gameId, false);

    adUnitId = Pellar_RewardedId;
    rewardedAd = subsystem<engine::RewardedAdNetwork>().createRewardedAd(adUnitId);
    auto bind = [self](auto method) {
        return [self, method](engine::AdHandle& sender, const auto& args) {
            (self.get()->*method)(sender, args);
        };
    };
    rewardedAd->loaded.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdLoaded));
    rewardedAd->failedToLoad.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdFailedToLoad));
    rewardedAd->opening.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdOpening));
    rewardedAd->failedToShow.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdFailedToShow));
    rewardedAd->userEarnedReward.subscribe(*this, &RewardedVideos::HandleUserEarnedReward,
                                           engine::Delivery::EvenIfOwnerIsGone);
    rewardedAd->closed.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdClosed));
    rewardedAd->load(engine::AdRequest{});
}

void RewardedVideos::destroyed() {
    if (listener_) subsystem<engine::VideoAdNetwork>().removeListener(listener_);
}

void RewardedVideos::ShowRewardedVideo() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        return;
    }
    subsystem<engine::VideoAdNetwork>().show(myPlacementId);
}

void RewardedVideos::OnVideoReady(const std::string& placementId) {
    if (placementId == myPlacementId)
        if (engine::Button* b = myButton.get()) b->interactable = true;
}

void RewardedVideos::OnVideoError(const std::string&) {}
void RewardedVideos::OnVideoStart(const std::string&) {}

void RewardedVideos::OnVideoFinish(const engine::VideoFinish& finish) {
    switch (finish.result) {
        case engine::ShowResult::Failed:
            engine::Log::warning("The ad did not finish due to an error.");
            break;
        case engine::ShowResult::Finished:
            pay(finish.show);
            break;
        case engine::ShowResult::Skipped:
            break;
    }
}

void RewardedVideos::HandleRewardedAdLoaded(engine::AdHandle&, const engine::AdEventArgs&) {
    engine::Log::info("HandleRewardedAdLoaded event received");
}

void RewardedVideos::HandleRewardedAdFailedToLoad(engine::AdHandle&, const engine::AdError& args) {
    engine::Log::info("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}

void RewardedVideos::HandleRewardedAdOpening(engine::AdHandle&, const engine::AdEventArgs&) {
    engine::Log::info("HandleRewardedAdOpening event received");
}

void RewardedVideos::HandleRewardedAdFailedToShow(engine::AdHandle&, const engine::AdError& args) {
    engine::Log::info("HandleRewardedAdFailedToShow event received with message: " + args.message);
}

void RewardedVideos::HandleUserEarnedReward(engine::AdHandle&, const engine::AdReward& args) {
    engine::Log::info("HandleRewardedAdRewarded event received for " + general(args.amount) + " " +
                      args.type);
    pay(args.show);
}

void RewardedVideos::HandleRewardedAdClosed(engine::AdHandle&, const engine::AdEventArgs&) {
    engine::Log::info("HandleRewardedAdClosed event received");
}

}  // namespace ads
