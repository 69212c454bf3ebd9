/*
 * Runs two ad networks behind one main-thread view of what is on the screen. beginFrame() advances
 * the play time and ticks both workers; a showing claims the screen, opens, becomes closable and
 * closes, each step matched by its show id. Taps travel the other way, to the network that owns
 * the ad. Play time, counted only while the game really runs, drives the limits on how often
 * non-rewarded ads may appear. The state is unlocked, so the methods that change it assert the
 * main thread.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/random.h"
#include "platform/reflect/describe.h"
#include "platform/scene/json_reader.h"

namespace engine {

AdService::AdService(AdSettings settings, HouseAds houseAds, uint64_t engineSeed)
    : settings_(std::move(settings)), houseAds_(std::move(houseAds)), engineSeed_(engineSeed) {
    // seedFor() reads the settings and the engine seed, which the initialiser list has already
    // set. The indexes 0 and 1 must match those in configure().
    rewarded_ = std::make_unique<RewardedAdNetwork>(*this, settings_, seedFor(0));
    video_ = std::make_unique<VideoAdNetwork>(*this, settings_, seedFor(1));
}

AdService::~AdService() {
    // The workers go first: nothing may post into the queue or call back once it is gone.
    video_.reset();
    rewarded_.reset();
}

namespace {

// assets/ads/ads.json as a whole.
struct AdsFile {
    AdSettings settings;
    std::vector<HouseAd> houseAds;

    static void describe(Describe<AdsFile>& d) {
        d.field("settings", &AdsFile::settings).field("houseAds", &AdsFile::houseAds).required();
    }
    void check(LoadContext& ctx) const {
        ctx.field = "houseAds";
        // The views point into the ids of `houseAds`, which stays unchanged while the set lives.
        std::unordered_set<std::string_view> ids;
        bool formats[EnumNames<AdFormat>::names.size()] = {};
        for (size_t i = 0; i < houseAds.size(); ++i) {
            if (!ids.insert(houseAds[i].id).second) {
                ctx.field = "houseAds[" + std::to_string(i) + "].id";
                ctx.fail("an id no other ad has", houseAds[i].id);
            }
            // Indexed by enum value and reported by name below, so the name table must follow the
            // enum's order.
            formats[static_cast<size_t>(houseAds[i].format)] = true;
        }
        for (size_t f = 0; f < std::size(formats); ++f)
            if (!formats[f])
                ctx.fail(std::string("no house ad of format ") + EnumNames<AdFormat>::names[f] +
                         ": the networks need one of each");
        ctx.field.clear();
    }
};

}  // namespace

void AdService::readFile(const std::string& path, AdSettings& settings, HouseAds& houseAds) {
    AdsFile file;
    // Starting from the caller's settings keeps its values for whatever the file leaves out. The
    // results are handed back only after the read, so if that throws, both of the caller's objects
    // are as they were.
    file.settings = settings;
    readRecord(readSettingsFile(path, "an ads file"), file, path);
    settings = std::move(file.settings);
    houseAds = HouseAds(std::move(file.houseAds));
}

// A seed of 0 in the settings means the engine's seed is used. With 0 there and 42 in the engine,
// the networks draw from streams 0 and 1 of 42, so neither disturbs the other's sequence.
uint64_t AdService::seedFor(int network) const {
    const uint64_t base = settings_.seed ? settings_.seed : engineSeed_;
    return Random::stream(base, static_cast<uint64_t>(network));
}

void AdService::configure(const AdSettings& settings) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // Stored first because seedFor() reads the new seed from here.
    settings_ = settings;
    rewarded_->configure(settings_, seedFor(0));
    video_->configure(settings_, seedFor(1));
}

void AdService::beginFrame(double now) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // Play is the game's clock running with nothing of ours over it.
    if (now > now_ && !pausesGame() && (!clock_ || clock_->timeScale() > 0.0f))
        playSeconds_ += now - now_;
    // Moves on in frames that don't count as play too. Otherwise a freeze from 10 to 40 would be
    // added as 30 s of play in the first running frame.
    now_ = now;
    rewarded_->worker().tick(now);
    video_->worker().tick(now);
    // In lockstep the frame waits until both workers have finished this tick, so the outcome
    // doesn't depend on thread timing.
    if (settings_.lockstep) waitForWorkers();
}

void AdService::waitForWorkers() {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    rewarded_->worker().waitIdle();
    video_->worker().waitIdle();
}

// The claim covers the time between deciding to show an ad and opened(), when `screen_` is still
// empty and the other network could start one as well. A refused caller has nothing to release.
bool AdService::claimScreen(uint64_t show) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    if (screenClaim_ || screen_.fullScreen) return false;
    screenClaim_ = show;
    return true;
}

void AdService::releaseScreen(uint64_t show) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // Only the holder's id clears the claim: a late release from show 7 leaves show 8's claim
    // standing.
    if (screenClaim_ == show) screenClaim_.reset();
}

void AdService::opened(const FullScreenAd& ad) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    screen_.fullScreen = ad;
    Log::info(std::string("ads: ") + formatName(ad.format) + " '" + (ad.ad ? ad.ad->id : "") +
              "' opened");
}

void AdService::closable(uint64_t show, bool completed) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // An event for a showing that is no longer on the screen is dropped.
    if (!screen_.fullScreen || screen_.fullScreen->show != show) return;
    screen_.fullScreen->closable = true;
    screen_.fullScreen->completed = completed;
}

void AdService::closed(uint64_t show, bool nonRewarded) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // Released before the check below, so a showing that claimed the screen but never opened gives
    // it back too.
    releaseScreen(show);
    if (!screen_.fullScreen || screen_.fullScreen->show != show) return;
    Log::info(std::string("ads: ") + formatName(screen_.fullScreen->format) + " '" +
              (screen_.fullScreen->ad ? screen_.fullScreen->ad->id : "") + "' closed");
    screen_.fullScreen.reset();
    // Only non-rewarded ads restart the interval; watching a rewarded one doesn't delay the next
    // interstitial.
    if (nonRewarded) playAtLastClose_ = playSeconds_;
}

void AdService::sceneStarted(const std::string& name) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    scene_ = name;
    playAtSceneStart_ = playSeconds_;
}

void AdService::bannerShown(uint64_t slot, const HouseAd* ad) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // Keeps a slot in the list once at most, and a banner shown again moves to the back, which is
    // the one the overlay paints.
    bannerRemoved(slot);
    screen_.banners.push_back({slot, ad});
}

void AdService::bannerRemoved(uint64_t slot) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    std::erase_if(screen_.banners, [slot](const BannerOnScreen& b) { return b.slot == slot; });
}

// The first rule that refuses gives the reason: frozen game, interval, scene grace, then quiet
// scene. With an interval of 60, a last close at 100 s of play and 130 now, 30 s have passed and
// the answer is no.
bool AdService::nonRewardedAllowed() const {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    std::string why;
    const char* reason = "";  // the kind of refusal, logged once while it lasts
    // With no earlier close the huge value passes any realistic interval.
    const double sinceLast = playAtLastClose_ ? playSeconds_ - *playAtLastClose_ : 1e300;
    if (!settings_.showOverFrozenGame && clock_ && clock_->timeScale() <= 0.0f)
        why = "the game is frozen on a panel", reason = "frozen";
    else if (sinceLast < settings_.minInterstitialInterval - 1e-9)
        why = shortestNumberText(std::floor(sinceLast)) + " s of play since the last one (" +
              shortestNumberText(settings_.minInterstitialInterval) + " s between two)",
        reason = "cap";
    else if (playSeconds_ - playAtSceneStart_ < settings_.sceneGrace - 1e-9)
        why = "the scene started " +
              shortestNumberText(std::floor(playSeconds_ - playAtSceneStart_)) +
              " s of play ago (none in its first " + shortestNumberText(settings_.sceneGrace) +
              " s)",
        reason = "grace";
    else if (std::find(settings_.quietScenes.begin(), settings_.quietScenes.end(), scene_) !=
             settings_.quietScenes.end())
        why = "no ad in '" + scene_ + "'", reason = "quiet";
    if (why.empty()) return true;
    // One line per refusal: a request asks a network once or twice in a frame.
    if (reason != lastHeldBack_ || now_ != lastHeldBackAt_)
        Log::info("ads: no full-screen ad now: " + why);
    lastHeldBack_ = reason;
    lastHeldBackAt_ = now_;
    return false;
}

// Only passes the tap on. The ad stays in `screen_` until closed() is called for it.
void AdService::tap(bool skip) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    if (!screen_.fullScreen) return;
    const FullScreenAd& ad = *screen_.fullScreen;
    if (ad.network == AdNetworkKind::Rewarded)
        rewarded_->tap(ad.show, skip);
    else
        video_->tap(ad.show, skip);
}

void AdService::pressClose() {
    tap(false);
}
void AdService::pressSkip() {
    tap(true);
}

// Closing goes before skipping, and with neither possible the press does nothing. A video opened
// at 100 with a skip after 5 s ignores it at 103 and skips at 105.
void AdService::pressBack() {
    if (!screen_.fullScreen) return;
    if (screen_.fullScreen->closable)
        tap(false);
    else if (screen_.fullScreen->skippable(now_))
        tap(true);
}

bool AdService::takePointer(const Input& input, glm::vec2 screenSize) {
    ENGINE_ASSERT_THREAD(queue_.onMainThread(), "the main thread");
    // A finger lifted this frame is still listed (as ended) where it left the glass: that is
    // where the tap ends, and it is no longer down.
    const Touch* finger = input.touches().empty() ? nullptr : &input.touches().front();
    const bool down = input.getMouseButton(0) || (finger && finger->phase != Touch::Phase::Ended);
    const glm::vec2 at = finger ? finger->position : input.mousePosition();
    const bool wasDown = pointerWasDown_;
    // Updated even when no ad shows, so a finger already down when an ad opens isn't recorded as a
    // new press on it.
    pointerWasDown_ = down;
    if (!screen_.fullScreen) return false;
    const AdScreenLayout layout = AdScreenLayout::forScreen(screenSize);
    // Kept for the release: a press on a button that slides off before lifting triggers nothing.
    if (down && !wasDown) pressAt_ = at;
    if (!down && wasDown) {
        // A tap: pressed and released on the same button.
        const FullScreenAd& ad = *screen_.fullScreen;
        if (ad.closable && layout.close.contains(pressAt_) && layout.close.contains(at))
            tap(false);
        else if (ad.skippable(now_) && layout.skip.contains(pressAt_) && layout.skip.contains(at))
            tap(true);
    }
    // While a full-screen ad shows, the pointer is taken wherever it is, so the game beneath must
    // not act on it.
    return true;
}

}  // namespace engine
