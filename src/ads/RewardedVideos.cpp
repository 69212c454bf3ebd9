/*
 * Connects one button to two ad networks and turns their reports into coins. On start it listens
 * to the video network and requests a rewarded ad; a click shows that ad if loaded, else the video
 * placement. Both paths end in pay(), which is keyed by the showing's id rather than by the
 * component, so the handlers that lead to it are static. After paying, announce() looks for a
 * notice in the active scene, which may belong to another instance, and hideNotice() puts its
 * label back later.
 */
#include "ads/RewardedVideos.h"

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "state/VideoRewards.h"
#include "state/coins.h"
#include "state/keys.h"

namespace ads {

using engine::subsystem;

void RewardedVideos::describe(engine::Describe<RewardedVideos>& d) {
    d.field("adUnitId", &RewardedVideos::adUnitId)
        .field("Pellar_RewardedId", &RewardedVideos::Pellar_RewardedId)
        .field("gameId", &RewardedVideos::gameId)
        .field("myButton", &RewardedVideos::myButton)
        .field("myPlacementId", &RewardedVideos::myPlacementId)
        .field("paidNotice", &RewardedVideos::paidNotice)
        .handler("ShowRewardedVideo", &RewardedVideos::ShowRewardedVideo);
}
DEFINE_COMPONENT(RewardedVideos)

namespace {

// One showing pays once, whichever network and however many listeners report it; the coins are
// on disk before the ad closes (the player waited a whole video for them), so a game killed right
// after a reward keeps it.
void pay(uint64_t show) {
    // Settling comes first: when the service refuses the id, there are no coins, no save and no
    // notice.
    if (!subsystem<engine::AdService>().settleReward(show)) return;
    state::creditCoins(RewardedVideos::kReward);
    keys::saveNow();
    RewardedVideos::announce(RewardedVideos::kReward);
    state::VideoRewards::paid(show);
}

// A double in its general text form: 10 gives "10", 2.5 gives "2.5".
std::string general(double value) {
    return engine::shortestNumberText(value);
}

}  // namespace

// Without a Button nothing is registered or requested. Otherwise the order matters: listeners and
// event handlers are in place before initialize() and load(), so an early report is not missed.
void RewardedVideos::started() {
    auto& video = subsystem<engine::VideoAdNetwork>();
    myButton = getComponent<engine::Button>();
    if (!myButton) {
        engine::Log::error("RewardedVideos on '" + object().path() +
                           "' needs a Button on the same object; it does not start");
        return;
    }
    // Takes the state at this moment; if the placement is not ready yet, OnVideoReady enables the
    // button later.
    myButton->interactable = video.isReady(myPlacementId);
    // The callbacks hold a Ref instead of a raw pointer, since they can outlive this component;
    // the click checks it before use.
    engine::Ref<RewardedVideos> self(this);
    myButton->onClick.addListener([self](const engine::Arg&) {
        if (RewardedVideos* me = self.get()) me->ShowRewardedVideo();
    });

    engine::VideoAdListener listener;
    listener.onReady = [self](const std::string& p) { self->OnVideoReady(p); };
    listener.onStart = [self](const std::string& p) { self->OnVideoStart(p); };
    listener.onError = [self](const std::string& m) { self->OnVideoError(m); };
    // Static, so it captures no component and can pay without one.
    listener.onFinish = &RewardedVideos::OnVideoFinish;
    listener_ = video.addListener(*this, std::move(listener));
    video.initialize(gameId, false);

    // Replaces whatever adUnitId was given in the scene: Pellar_RewardedId is the id that counts.
    adUnitId = Pellar_RewardedId;
    rewardedAd = subsystem<engine::RewardedAdNetwork>().createRewardedAd(adUnitId);
    // Wraps a member function as an event handler. The args parameter is generic, so the same
    // wrapper serves handlers taking AdEventArgs and those taking AdError.
    auto bind = [self](auto method) {
        return [self, method](engine::AdHandle& sender, const auto& args) {
            (self.get()->*method)(sender, args);
        };
    };
    rewardedAd->loaded.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdLoaded));
    rewardedAd->failedToLoad.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdFailedToLoad));
    rewardedAd->opening.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdOpening));
    rewardedAd->failedToShow.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdFailedToShow));
    // The one subscription here that must arrive after its owner is gone, because it pays; its
    // handler is static and needs no instance.
    rewardedAd->userEarnedReward.subscribe(*this, &RewardedVideos::HandleUserEarnedReward,
                                           engine::Delivery::EvenIfOwnerIsGone);
    rewardedAd->closed.subscribe(*this, bind(&RewardedVideos::HandleRewardedAdClosed));
    rewardedAd->load(engine::AdRequest{});
}

void RewardedVideos::announce(int coins) {
    // On the first button of the running scene that can show it: the payment may come after the
    // scene of the button that asked has gone (a late finish).
    engine::World& world = engine::runtime().world();
    const engine::Scene* scene = world.activeScene();
    if (!scene) return;
    // Roots are searched in order, each with its children, and the search stops at the first
    // button whose notice resolves, so one payment changes one text.
    for (engine::ObjectId root : scene->roots()) {
        const engine::SceneObject* o = world.object(root);
        if (!o) continue;
        for (RewardedVideos* b : o->getComponentsInChildren<RewardedVideos>()) {
            engine::Text* notice = b->paidNotice.get();
            if (!notice) continue;
            // Built in steps: GCC 12 warns falsely (-Wrestrict) on "+" + to_string(...).
            std::string text = std::to_string(coins);
            // 500 becomes "+500", then "+500 COINS PAID".
            text.insert(0, 1, '+');
            text += " COINS PAID";
            // The label is saved only when no notice is up. A second payment within three seconds
            // finds noticeText_ filled and keeps it; saving again would store "+500 COINS PAID" as
            // the label.
            if (b->noticesShown_ == 0 || b->noticeText_.empty()) b->noticeText_ = notice->text;
            notice->text = std::move(text);
            b->startSequence(b->hideNotice(++b->noticesShown_));
            return;
        }
    }
}

// shownAt is the notice's number. With payments at 0 s and 2 s, the first wait ends at 3 s holding
// 1 while noticesShown_ is 2, so it does nothing; the second restores the label at 5 s.
engine::Task RewardedVideos::hideNotice(uint64_t shownAt) {
    co_await engine::seconds(kNoticeSeconds);
    // A later payment shows the notice again and starts its own count.
    if (shownAt == noticesShown_)
        if (engine::Text* notice = paidNotice.get()) {
            notice->text = noticeText_;
            // Empty again means no notice is showing, so the next payment saves the label afresh.
            noticeText_.clear();
        }
}

void RewardedVideos::destroyed() {
    // listener_ is still 0 when started() gave up for lack of a Button, and then there is nothing
    // to remove.
    if (listener_) subsystem<engine::VideoAdNetwork>().removeListener(listener_);
}

void RewardedVideos::ShowRewardedVideo() {
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        subsystem<engine::VideoAdNetwork>().show(myPlacementId);
    // What this button offers beyond the coins goes with the showing just asked for.
    state::VideoRewards::showingStarted(object().id(), subsystem<engine::AdService>().lastShow());
}

void RewardedVideos::OnVideoReady(const std::string& placementId) {
    // Other placements of the network report here too, and must not enable this button.
    if (placementId == myPlacementId)
        if (engine::Button* b = myButton.get()) b->interactable = true;
}

void RewardedVideos::OnVideoError(const std::string&) {}
void RewardedVideos::OnVideoStart(const std::string&) {}

// Only Finished pays. A skipped video ends silently, a failed one leaves a warning.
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

// The network's amount is only logged: a report of 10 still pays kReward, 500 coins.
void RewardedVideos::HandleUserEarnedReward(engine::AdHandle&, const engine::AdReward& args) {
    engine::Log::info("HandleRewardedAdRewarded event received for " + general(args.amount) + " " +
                      args.type);
    pay(args.show);
}

// Payment hangs on the reward event alone, so a close without one gives nothing.
void RewardedVideos::HandleRewardedAdClosed(engine::AdHandle&, const engine::AdEventArgs&) {
    engine::Log::info("HandleRewardedAdClosed event received");
}

}  // namespace ads
