#pragma once
// The rewarded ad network: rewarded ads, interstitials and banner views, each made for an ad-unit
// identifier, loaded with a request, asked whether it is loaded and shown. Loading and the
// timing of a showing run on the network's worker thread; every event reaches the game on the
// main thread through the MainThreadQueue.
//
// A handle is spent once shown (make a new one to show again). A showing keeps its handle alive
// until it has closed, so its last events still arrive when the component that made it is gone.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/ads/ad_events.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_worker.h"
#include "platform/ads/house_ads.h"

namespace engine {

class AdService;
class RewardedAdNetwork;

enum class BannerSize { Standard };  // 320 x 50 points
enum class BannerPosition { Top };

class AdHandle {
public:
    virtual ~AdHandle();
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    const std::string& adUnitId() const { return unit_; }
    AdFormat format() const { return format_; }
    uint64_t id() const { return id_; }
    void load(const AdRequest& request);
    // True once the load's "loaded" event has been raised, until the ad is shown.
    bool isLoaded() const;

    AdEvent<AdEventArgs> loaded;
    AdEvent<AdError> failedToLoad;

protected:
    AdHandle(RewardedAdNetwork& network, AdFormat format, std::string unit);
    friend class RewardedAdNetwork;
    enum class State { Idle, Loading, Loaded, Showing, Spent, Destroyed };
    RewardedAdNetwork& network_;
    AdFormat format_;
    std::string unit_;
    uint64_t id_;
    State state_ = State::Idle;  // main-thread mirror of the worker's slot
};

class RewardedAd : public AdHandle {
public:
    void show();
    AdEvent<AdEventArgs> opening;
    AdEvent<AdError> failedToShow;
    AdEvent<AdReward> userEarnedReward;
    AdEvent<AdEventArgs> closed;

private:
    friend class RewardedAdNetwork;
    using AdHandle::AdHandle;
};

class InterstitialAd : public AdHandle {
public:
    void show();
    AdEvent<AdEventArgs> opening;
    AdEvent<AdError> failedToShow;
    AdEvent<AdEventArgs> closed;

private:
    friend class RewardedAdNetwork;
    using AdHandle::AdHandle;
};

class BannerView : public AdHandle {
public:
    // Takes the banner off the screen for good.
    void destroy();
    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }

private:
    friend class RewardedAdNetwork;
    BannerView(RewardedAdNetwork& n, std::string unit, BannerSize size, BannerPosition position)
        : AdHandle(n, AdFormat::Banner, std::move(unit)), size_(size), position_(position) {}
    BannerSize size_;
    BannerPosition position_;
};

class RewardedAdNetwork {
public:
    RewardedAdNetwork(AdService& service, const AdSettings& settings, uint64_t seed);
    ~RewardedAdNetwork();

    void initialize(const std::string& appId);
    const std::string& appId() const { return appId_; }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, BannerSize size,
                                             BannerPosition position);

    // Counts for tests and the developer overlay.
    int loadsRequested() const { return loadsRequested_; }
    int showsRequested() const { return showsRequested_; }

    // --- the service's side
    void configure(const AdSettings& settings, uint64_t seed);
    void tap(uint64_t show, bool skip);
    AdWorker& worker() { return worker_; }

private:
    friend class AdHandle;
    friend class RewardedAd;
    friend class InterstitialAd;
    friend class BannerView;

    struct Slot {  // worker side
        AdFormat format;
        AdHandle::State state = AdHandle::State::Idle;
        uint64_t loadGeneration = 0;
        const HouseAd* ad = nullptr;
        uint64_t show = 0;
        bool closable = false;
        bool completed = false;
    };

    bool onMain() const;
    void requestLoad(AdHandle& handle);
    void requestShow(AdHandle& handle);
    void forget(AdHandle& handle);
    // Worker side.
    void workerLoad(uint64_t id, AdFormat format);
    void workerShow(uint64_t id, uint64_t show, bool refuse, const std::string& refusal);
    void workerTap(uint64_t show, bool skip);
    void workerClose(uint64_t id, Slot& slot);
    // Main side: runs `fn` on the handle when it is still around.
    template <class Fn>
    void toMain(uint64_t id, Fn fn);

    AdService& service_;
    std::string appId_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::weak_ptr<AdHandle>> handles_;    // main side
    std::map<uint64_t, std::shared_ptr<AdHandle>> showing_;  // main side: kept until closed
    int loadsRequested_ = 0;
    int showsRequested_ = 0;
    // Worker side.
    AdSettings settings_;
    std::mt19937_64 random_;
    std::map<uint64_t, Slot> slots_;
    AdWorker worker_{"rewarded ads"};  // last: stops before the state above goes
};

}  // namespace engine
