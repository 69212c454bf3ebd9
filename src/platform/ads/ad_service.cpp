#include "platform/ads/ad_service.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/input.h"
#include "platform/core/log.h"

namespace engine {

AdService::AdService(AdSettings settings, HouseAds houseAds, uint64_t engineSeed)
    : settings_(std::move(settings)), houseAds_(std::move(houseAds)), engineSeed_(engineSeed) {
    rewarded_ = std::make_unique<RewardedAdNetwork>(*this, settings_, seedFor(0));
    video_ = std::make_unique<VideoAdNetwork>(*this, settings_, seedFor(1));
}

AdService::~AdService() {
    // The workers go first: nothing may post into the queue or call back once it is gone.
    video_.reset();
    rewarded_.reset();
}

void AdService::readFile(const std::string& path, AdSettings& settings, HouseAds& houseAds) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot read the ads file");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
    if (!j.is_object())
        throw std::runtime_error(path + ": expected an object with \"settings\" and \"houseAds\"");
    for (const auto& [key, value] : j.items())
        if (key != "settings" && key != "houseAds")
            throw std::runtime_error(path + ": unknown key '" + key +
                                     "'; the file has \"settings\" and \"houseAds\"");
    if (j.contains("settings")) settings.read(j["settings"], path);
    if (!j.contains("houseAds")) throw std::runtime_error(path + ": \"houseAds\" is missing");
    houseAds.read(j["houseAds"], path);
}

uint64_t AdService::seedFor(int network) const {
    const uint64_t base = settings_.seed ? settings_.seed : engineSeed_;
    return base * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(network) + 1;
}

void AdService::configure(const AdSettings& settings) {
    settings_ = settings;
    rewarded_->configure(settings_, seedFor(0));
    video_->configure(settings_, seedFor(1));
}

void AdService::beginFrame(double now) {
    now_ = now;
    rewarded_->worker().tick(now);
    video_->worker().tick(now);
    if (settings_.lockstep) waitForWorkers();
}

void AdService::waitForWorkers() {
    rewarded_->worker().waitIdle();
    video_->worker().waitIdle();
}

bool AdService::claimScreen(uint64_t show) {
    if (screenClaim_ || screen_.fullScreen) return false;
    screenClaim_ = show;
    return true;
}

void AdService::releaseScreen(uint64_t show) {
    if (screenClaim_ == show) screenClaim_.reset();
}

void AdService::opened(const FullScreenAd& ad) {
    screen_.fullScreen = ad;
    Log::info(std::string("ads: ") + formatName(ad.format) + " '" + (ad.ad ? ad.ad->id : "") +
              "' opened");
}

void AdService::closable(uint64_t show, bool completed) {
    if (!screen_.fullScreen || screen_.fullScreen->show != show) return;
    screen_.fullScreen->closable = true;
    screen_.fullScreen->completed = completed;
}

void AdService::closed(uint64_t show, bool nonRewarded) {
    releaseScreen(show);
    if (!screen_.fullScreen || screen_.fullScreen->show != show) return;
    Log::info(std::string("ads: ") + formatName(screen_.fullScreen->format) + " '" +
              (screen_.fullScreen->ad ? screen_.fullScreen->ad->id : "") + "' closed");
    screen_.fullScreen.reset();
    if (nonRewarded) lastNonRewardedClose_ = now_;
}

void AdService::bannerShown(uint64_t slot, const HouseAd* ad) {
    bannerRemoved(slot);
    screen_.banners.push_back({slot, ad});
}

void AdService::bannerRemoved(uint64_t slot) {
    std::erase_if(screen_.banners, [slot](const BannerOnScreen& b) { return b.slot == slot; });
}

bool AdService::nonRewardedAllowed() const {
    if (settings_.minInterstitialInterval <= 0.0 || !lastNonRewardedClose_) return true;
    return now_ - *lastNonRewardedClose_ >= settings_.minInterstitialInterval - 1e-9;
}

void AdService::tap(bool skip) {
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

void AdService::pressBack() {
    if (!screen_.fullScreen) return;
    if (screen_.fullScreen->closable)
        tap(false);
    else if (screen_.fullScreen->skippable(now_))
        tap(true);
}

bool AdService::takePointer(const Input& input, glm::vec2 screenSize) {
    // A finger lifted this frame is still listed (as ended) where it left the glass: that is
    // where the tap ends, and it is no longer down.
    const Touch* finger = input.touches().empty() ? nullptr : &input.touches().front();
    const bool down = input.getMouseButton(0) || (finger && finger->phase != Touch::Phase::Ended);
    const glm::vec2 at = finger ? finger->position : input.mousePosition();
    const bool wasDown = pointerWasDown_;
    pointerWasDown_ = down;
    if (!screen_.fullScreen) return false;
    const AdScreenLayout layout = AdScreenLayout::forScreen(screenSize);
    if (down && !wasDown) pressAt_ = at;
    if (!down && wasDown) {
        // A tap: pressed and released on the same button.
        const FullScreenAd& ad = *screen_.fullScreen;
        if (ad.closable && layout.close.contains(pressAt_) && layout.close.contains(at))
            tap(false);
        else if (ad.skippable(now_) && layout.skip.contains(pressAt_) && layout.skip.contains(at))
            tap(true);
    }
    return true;
}

}  // namespace engine
