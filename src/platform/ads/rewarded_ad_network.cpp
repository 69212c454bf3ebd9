/*
 * Simulates loading and showing rewarded ads, interstitials and banners for the game, split
 * between two threads. Handles hold the main-thread state; slots, keyed by the same id, hold the
 * worker's, and the two talk only through posted tasks that carry ids rather than pointers. A load
 * or show starts on the main thread, is decided by random rolls and timers on the worker, and
 * comes back through toMain(), which looks the handle up again before raising events. A
 * full-screen showing has its own number, which ties taps, timers and the claim on the screen to
 * that one showing.
 */
#include "platform/ads/rewarded_ad_network.h"

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"

namespace engine {

// --- handles (main thread)

AdHandle::AdHandle(RewardedAdNetwork& network, AdFormat format, std::string unit)
    : network_(network), format_(format), unit_(std::move(unit)), id_(network.nextId_++) {}

// Runs when the last shared_ptr goes, on the main thread as forget() asserts. It uses the network
// reference, so a handle must not outlive its network.
AdHandle::~AdHandle() {
    network_.forget(*this);
}

void AdHandle::load(const AdRequest&) {
    network_.requestLoad(*this);
}

bool AdHandle::isLoaded() const {
    ENGINE_ASSERT_THREAD(network_.onMain(), "the main thread");
    if (state_ != State::Loaded) return false;
    // Rewarded ads and banners skip this check. A loaded interstitial keeps its Loaded state while
    // the service disallows it, so the answer can change without a new load.
    return format_ != AdFormat::Interstitial || network_.service_.nonRewardedAllowed();
}

void RewardedAd::show() {
    network_.requestShow(*this);
}
void InterstitialAd::show() {
    network_.requestShow(*this);
}

// Calling it again does nothing. The Destroyed state also tells forget() that the service has
// already heard of the removal, and makes requestLoad() ignore later loads.
void BannerView::destroy() {
    ENGINE_ASSERT_THREAD(network_.onMain(), "the main thread");
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    network_.service_.bannerRemoved(id_);
    // The task runs later on the worker, when this view may be gone, so it takes the id and the
    // network instead of `this`. With the slot erased, a load timer still pending finds nothing
    // and stops.
    const uint64_t id = id_;
    network_.worker_.post([n = &network_, id] { n->slots_.erase(id); });
}

// --- the network, main side

RewardedAdNetwork::RewardedAdNetwork(AdService& service, const AdSettings& settings, uint64_t seed)
    : service_(service), settings_(settings), random_(seed) {}

// Members are destroyed in reverse order of declaration, so worker_ goes first, while the slots
// and settings its tasks use still exist.
RewardedAdNetwork::~RewardedAdNetwork() = default;

bool RewardedAdNetwork::onMain() const {
    return service_.queue().onMainThread();
}

void RewardedAdNetwork::initialize(const std::string& appId) {
    appId_ = appId;
}

std::shared_ptr<RewardedAd> RewardedAdNetwork::createRewardedAd(const std::string& unit) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    // The constructor is not public, so std::make_shared could not call it; the network can, as a
    // friend.
    std::shared_ptr<RewardedAd> ad(new RewardedAd(*this, AdFormat::Rewarded, unit));
    // Only a weak reference is kept: the caller owns the ad, and outside a showing, dropping it
    // destroys it. Ids count up from 1 and are not reused, so a late task cannot reach a newer
    // handle by mistake.
    handles_[ad->id()] = ad;
    return ad;
}

std::shared_ptr<InterstitialAd> RewardedAdNetwork::createInterstitial(const std::string& unit) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, AdFormat::Interstitial, unit));
    handles_[ad->id()] = ad;
    return ad;
}

std::shared_ptr<BannerView> RewardedAdNetwork::createBanner(const std::string& unit,
                                                            BannerSize size,
                                                            BannerPosition position) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    std::shared_ptr<BannerView> ad(new BannerView(*this, unit, size, position));
    handles_[ad->id()] = ad;
    return ad;
}

void RewardedAdNetwork::configure(const AdSettings& settings, uint64_t seed) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    // The worker's code reads settings_ and draws from random_, so both are replaced there and
    // need no lock. A load already waiting keeps the latency it drew, but its fill roll uses
    // whatever rate is set when its timer fires.
    worker_.post([this, settings, seed] {
        settings_ = settings;
        random_.seed(seed);
    });
}

// Called from the base destructor, when the derived part of the handle is already gone, so it may
// touch only AdHandle's own members.
void RewardedAdNetwork::forget(AdHandle& handle) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    handles_.erase(handle.id());
    if (handle.format() == AdFormat::Banner && handle.state_ != AdHandle::State::Destroyed)
        service_.bannerRemoved(handle.id());
    // Copied because the handle no longer exists when the worker gets to the task.
    const uint64_t id = handle.id();
    worker_.post([this, id] { slots_.erase(id); });
}

void RewardedAdNetwork::requestLoad(AdHandle& handle) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    // A load in these two states is dropped without an event and is not counted. From the other
    // states the handle starts over, and a load still under way is superseded by its generation
    // number.
    if (handle.state_ == AdHandle::State::Showing || handle.state_ == AdHandle::State::Destroyed)
        return;
    ++loadsRequested_;
    handle.state_ = AdHandle::State::Loading;
    if (handle.format() == AdFormat::Banner)
        service_.bannerRemoved(handle.id());  // a reload replaces it
    worker_.post([this, id = handle.id(), format = handle.format()] { workerLoad(id, format); });
}

// Even a refused show goes through the worker, so failedToShow arrives later from the queue and
// not from inside the caller's show().
void RewardedAdNetwork::requestShow(AdHandle& handle) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    ++showsRequested_;
    const uint64_t show = service_.newShow();
    std::string refusal;
    // Claiming the screen comes last because it has an effect: a handle that isn't loaded is
    // turned away before there is anything to release.
    if (handle.state_ != AdHandle::State::Loaded)
        refusal = "The ad is not loaded";
    else if (!service_.claimScreen(show))
        refusal = "Another ad is on the screen";
    else {
        handle.state_ = AdHandle::State::Showing;
        // Turns the weak reference into an owning one, so the game may drop its pointer during the
        // showing and the closing events still find the handle.
        showing_[handle.id()] = handles_[handle.id()].lock();
    }
    worker_.post([this, id = handle.id(), show, refusal] {
        workerShow(id, show, !refusal.empty(), refusal);
    });
}

// Only passes the tap on; whether it closes the ad depends on the slot, which belongs to the
// worker.
void RewardedAdNetwork::tap(uint64_t show, bool skip) {
    ENGINE_ASSERT_THREAD(onMain(), "the main thread");
    worker_.post([this, show, skip] { workerTap(show, skip); });
}

// Takes the result of worker code to the main thread. If the handle has gone, `fn` is not run at
// all, including its calls to the service; a claimed showing avoids that by keeping its handle in
// showing_.
template <class Fn>
void RewardedAdNetwork::toMain(uint64_t id, Fn fn) {
    service_.queue().post([this, id, fn = std::move(fn)]() mutable {
        // The local pointer keeps the handle alive while `fn` runs, even if a callback drops the
        // game's last reference. For a forgotten id, operator[] adds an empty entry, which the
        // erase below removes again.
        std::shared_ptr<AdHandle> handle = handles_[id].lock();
        if (!handle) {
            handles_.erase(id);
            return;  // the component that made it dropped it
        }
        fn(*handle);
    });
}

// --- worker side

void RewardedAdNetwork::workerLoad(uint64_t id, AdFormat format) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the rewarded ads' worker thread");
    Slot& slot = slots_[id];
    slot.format = format;
    slot.state = AdHandle::State::Loading;
    // Lets a timer tell whether it is still the latest. If load() is called twice, the timers
    // carry 1 and 2; the first finds loadGeneration at 2 and returns, so one result is reported.
    const uint64_t generation = ++slot.loadGeneration;
    std::uniform_real_distribution<double> latency(settings_.latencyMin, settings_.latencyMax);
    worker_.after(latency(random_), [this, id, generation] {
        auto it = slots_.find(id);
        if (it == slots_.end() || it->second.loadGeneration != generation)
            return;  // dropped or reloaded
        Slot& s = it->second;
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        const auto candidates = service_.inventory().of(s.format);
        // The roll lies in [0, 1), so a fill rate of 1 always passes and 0 never does; at 0.8, a
        // roll of 0.79 fills and 0.8 does not. The empty check also protects the pick below, where
        // size() - 1 would wrap around.
        if (roll(random_) >= settings_.fillRate || candidates.empty()) {
            s.state = AdHandle::State::Idle;
            toMain(id, [](AdHandle& h) {
                h.state_ = AdHandle::State::Idle;
                h.failedToLoad.raise(h, AdError{"No fill: no ad is available for this ad unit"});
            });
            return;
        }
        s.ad = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(random_)];
        s.state = AdHandle::State::Loaded;
        toMain(id, [this, ad = s.ad](AdHandle& h) {
            // The banner may have been destroyed after the worker posted this; without the check
            // it would be put back on the screen.
            if (h.state_ != AdHandle::State::Loading) return;
            // Set before the event, so a `loaded` handler can call show() straight away.
            h.state_ = AdHandle::State::Loaded;
            if (h.format() == AdFormat::Banner) service_.bannerShown(h.id(), ad);
            h.loaded.raise(h, {});
        });
    });
}

void RewardedAdNetwork::workerShow(uint64_t id, uint64_t show, bool refuse,
                                   const std::string& refusal) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the rewarded ads' worker thread");
    auto it = slots_.find(id);
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    std::string failure = refusal;
    // state_ on the main side is only a mirror, so the slot has the final word. The failure roll
    // is drawn only for a show that passes both checks.
    if (!refuse && (it == slots_.end() || it->second.state != AdHandle::State::Loaded))
        failure = "The ad is not loaded";
    else if (!refuse && roll(random_) < settings_.showFailRate)
        failure = "The ad could not be shown";
    if (!failure.empty()) {
        // A refused show must leave the handle alone: a second show() on an ad already on the
        // screen fails, but must not mark it spent or drop the showing_ entry of the running
        // showing.
        const bool claimed = !refuse;  // the main side took the screen for this showing
        if (it != slots_.end() && claimed) it->second.state = AdHandle::State::Spent;
        toMain(id, [this, failure, show, claimed](AdHandle& h) {
            if (claimed) {
                h.state_ = AdHandle::State::Spent;
                // Released before the events, so a failedToShow handler can try another ad at
                // once. The handle outlives the erase below through toMain()'s own pointer.
                service_.releaseScreen(show);
                showing_.erase(h.id());
            }
            if (auto* r = dynamic_cast<RewardedAd*>(&h)) r->failedToShow.raise(h, AdError{failure});
            if (auto* i = dynamic_cast<InterstitialAd*>(&h))
                i->failedToShow.raise(h, AdError{failure});
        });
        return;
    }
    // The iterator is valid here: a refusal always carries text, and a missing slot has set a
    // failure, so both have returned above.
    Slot& s = it->second;
    s.state = AdHandle::State::Showing;
    s.show = show;
    s.closable = s.completed = false;
    FullScreenAd screen;
    screen.show = show;
    screen.network = AdNetworkKind::Rewarded;
    screen.format = s.format;
    screen.ad = s.ad;
    screen.openedAt = worker_.now();
    if (s.format == AdFormat::Rewarded) {
        screen.length = settings_.rewardedLength;
        screen.skipFrom = 0.0;  // a viewer may give up at once, and gets nothing
    } else {
        screen.length = settings_.interstitialCloseAfter;
    }
    toMain(id, [this, screen](AdHandle& h) {
        service_.opened(screen);
        if (auto* r = dynamic_cast<RewardedAd*>(&h)) r->opening.raise(h, {});
        if (auto* i = dynamic_cast<InterstitialAd*>(&h)) i->opening.raise(h, {});
    });
    // The slot is looked up again because it may have been erased or closed since. A rewarded ad
    // given up early is already Spent, so its timer ends here and pays nothing.
    worker_.after(screen.length, [this, id, show] {
        auto at = slots_.find(id);
        if (at == slots_.end() || at->second.show != show ||
            at->second.state != AdHandle::State::Showing)
            return;
        Slot& slot = at->second;
        slot.closable = true;
        slot.completed = slot.format == AdFormat::Rewarded;
        if (slot.completed && !settings_.rewardAfterClose) {
            const AdReward reward{settings_.rewardType, settings_.rewardAmount, show};
            // The cast holds because only rewarded slots are completed, and createRewardedAd() is
            // what makes handles of that format.
            toMain(id, [reward](AdHandle& h) {
                static_cast<RewardedAd&>(h).userEarnedReward.raise(h, reward);
            });
        }
        // Posted without toMain() since it needs the showing's number and not the handle.
        service_.queue().post(
            [this, show, completed = slot.completed] { service_.closable(show, completed); });
    });
}

void RewardedAdNetwork::workerTap(uint64_t show, bool skip) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the rewarded ads' worker thread");
    for (auto& [id, slot] : slots_) {
        if (slot.show != show || slot.state != AdHandle::State::Showing) continue;
        // A skip counts only for a rewarded ad that has not completed, a close only once the ad is
        // closable. With a length of 30, a skip at 10 closes without a reward and a close at 10
        // does nothing; after 30 it is the other way round.
        if (skip ? (slot.format != AdFormat::Rewarded || slot.completed) : !slot.closable) return;
        workerClose(id, slot);
        return;
    }
}

void RewardedAdNetwork::workerClose(uint64_t id, Slot& slot) {
    ENGINE_ASSERT_THREAD(worker_.onWorker(), "the rewarded ads' worker thread");
    slot.state = AdHandle::State::Spent;
    const uint64_t show = slot.show;
    const bool nonRewarded = slot.format != AdFormat::Rewarded;
    // Decided here, on the thread that owns settings_, and handed to the main side as a plain
    // value.
    const bool rewardFollows = slot.completed && settings_.rewardAfterClose;
    toMain(id, [this, show, nonRewarded, rewardFollows](AdHandle& h) {
        h.state_ = AdHandle::State::Spent;
        service_.closed(show, nonRewarded);
        if (auto* r = dynamic_cast<RewardedAd*>(&h)) r->closed.raise(h, {});
        if (auto* i = dynamic_cast<InterstitialAd*>(&h)) i->closed.raise(h, {});
        // With a reward still to come, the entry stays, or the handle could be destroyed before
        // the reward task looks it up.
        if (!rewardFollows) showing_.erase(h.id());
    });
    if (rewardFollows) {
        const AdReward reward{settings_.rewardType, settings_.rewardAmount, show};
        // The handle stays kept until this last event of the showing has run.
        toMain(id, [this, reward](AdHandle& h) {
            static_cast<RewardedAd&>(h).userEarnedReward.raise(h, reward);
            showing_.erase(h.id());
        });
    }
}

}  // namespace engine
