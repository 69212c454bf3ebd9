#pragma once
// The advertising subsystem: the rewarded ad network and the video ad network, each on a worker
// thread of its own, the one queue that hands their events to the main thread, the house ads
// they serve, and what they put on the screen. The engine owns it, advances the ads' clock and
// drains the queue once a frame (after input, before starts; docs/frame-order.md), draws the
// screen over the game and gives it the pointer while a full-screen ad shows; the game is held
// paused (game time and sound) from the moment a full-screen ad opens until it closes.
//
// Components reach the networks through engine::subsystem<RewardedAdNetwork>() and
// engine::subsystem<VideoAdNetwork>().
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/ads/ad_screen.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/ads/rewarded_ad_network.h"
#include "platform/ads/video_ad_network.h"
#include "platform/core/clock.h"

namespace engine {

class Input;

class AdService {
public:
    // `engineSeed` seeds the networks when the settings give no seed of their own.
    AdService(AdSettings settings, HouseAds houseAds, uint64_t engineSeed);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Reads assets/ads/ads.json: {"settings": {...}, "houseAds": [...]}, the settings over those
    // given. Throws SceneFileError naming the file, the field and what is wrong in it.
    static void readFile(const std::string& path, AdSettings& settings, HouseAds& houseAds);

    // New settings for every load and showing from now on (tests force paths with these).
    void configure(const AdSettings& settings);
    const AdSettings& settings() const { return settings_; }
    const HouseAds& inventory() const { return houseAds_; }  // fixed for the service's life

    MainThreadQueue& queue() { return queue_; }
    RewardedAdNetwork& rewarded() { return *rewarded_; }
    VideoAdNetwork& video() { return *video_; }

    // --- the frame (main thread)
    // The ads' clock reads `now` (the engine's unscaled time); in lockstep, waits for both workers.
    void beginFrame(double now);
    // The game clock whose running counts as play, and whose time scale of 0 is a game the game
    // itself froze (a pause, a game over); the engine's. Without one, every moment is play.
    void followClock(const Clock* clock) { clock_ = clock; }
    // A new scene is running (a restart too): its first seconds of play bring no ad.
    void sceneStarted(const std::string& name);
    // Runs the events the networks posted.
    size_t drain() { return queue_.drain(); }
    // Waits until both workers have done everything posted to them (tests, lockstep).
    void waitForWorkers();
    // Taps on the full-screen ad's buttons; true while a full-screen ad has the pointer, so the
    // game's widgets get nothing.
    bool takePointer(const Input& input, glm::vec2 screen);
    double now() const { return now_; }

    const AdScreen& screen() const { return screen_; }
    // True from the moment a full-screen ad opens until it has closed.
    bool pausesGame() const { return screen_.fullScreen.has_value(); }
    // Presses the close (or skip) button of the full-screen ad, as a tap on it would.
    void pressClose();
    void pressSkip();
    // Back (Escape, a phone's back button, a gamepad's B) on the full-screen ad: its close while
    // that shows, else its skip once a skip is live, else nothing (the ad keeps the screen).
    void pressBack();

    // True the first time it is asked about a showing, false ever after: the one payment of a
    // showing's reward, whichever callback gets there first.
    bool settleReward(uint64_t show) {
        ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
        return settled_.insert(show).second;
    }

    // --- the networks' side (main thread)
    uint64_t newShow() {
        ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
        return ++shows_;
    }
    // The showing last asked for: a show request names its showing at once, refused or not.
    uint64_t lastShow() const { return shows_; }
    bool claimScreen(uint64_t show);
    void releaseScreen(uint64_t show);
    void opened(const FullScreenAd& ad);
    void closable(uint64_t show, bool completed);
    void closed(uint64_t show, bool nonRewarded);
    void bannerShown(uint64_t slot, const HouseAd* ad);
    void bannerRemoved(uint64_t slot);
    // Whether a non-rewarded full-screen ad may show now (the settings' cap, the scene's grace,
    // the quiet scenes, a frozen game); when not, says why once per reason and frame in the log.
    bool nonRewardedAllowed() const;

private:
    uint64_t seedFor(int network) const;
    void tap(bool skip);

    AdSettings settings_;
    HouseAds houseAds_;
    uint64_t engineSeed_;
    double now_ = 0.0;
    uint64_t shows_ = 0;
    std::optional<uint64_t> screenClaim_;
    std::optional<double> playAtLastClose_;  // seconds of play when the last one closed
    const Clock* clock_ = nullptr;
    double playSeconds_ = 0.0;
    double playAtSceneStart_ = 0.0;
    std::string scene_;
    // The refusal last logged and when, so one request's refusal says so once.
    mutable std::string lastHeldBack_;
    mutable double lastHeldBackAt_ = -1.0;
    AdScreen screen_;
    std::set<uint64_t> settled_;
    bool pointerWasDown_ = false;
    glm::vec2 pressAt_{0.0f};
    MainThreadQueue queue_;
    // Last: their workers stop (and drop what they had not done) before the rest goes.
    std::unique_ptr<RewardedAdNetwork> rewarded_;
    std::unique_ptr<VideoAdNetwork> video_;
};

}  // namespace engine
