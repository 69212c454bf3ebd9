/*
 * Runs a scene's ads: started sets up both networks and requests an interstitial, and the handlers
 * then show what is ready. The interstitial pointer is the state they share; RequestInterstitial
 * replaces it with a new ad that is still to load.
 */
#include "ads/adsManager.h"

#include "platform/ads/video_ad_network.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace ads {

using engine::subsystem;

void adsManager::describe(engine::Describe<adsManager>& d) {
    d.field("KorvGameId", &adsManager::KorvGameId)
        .field("Appid", &adsManager::Appid)
        .field("interstialid", &adsManager::interstialid)
        .handler("RequestInterstitial", &adsManager::RequestInterstitial)
        .handler("KorvJust", &adsManager::KorvJust)
        .handler("PellarKorvShow", &adsManager::PellarKorvShow)
        .handler("ShowInterstial", &adsManager::ShowInterstial);
}
DEFINE_COMPONENT(adsManager)

void adsManager::started() {
    // The network is initialised before RequestInterstitial creates an ad on it.
    subsystem<engine::RewardedAdNetwork>().initialize(Appid);
    RequestInterstitial();
    subsystem<engine::VideoAdNetwork>().initialize(KorvGameId, false);
}

void adsManager::RequestInterstitial() {
    interstitial = subsystem<engine::RewardedAdNetwork>().createInterstitial(interstialid);
    interstitial->load(engine::AdRequest{});
}

void adsManager::KorvJust() {
    auto& video = subsystem<engine::VideoAdNetwork>();
    // If the video is not ready, the request is dropped and not kept for later.
    if (video.isReady()) video.show();
}

void adsManager::PellarKorvShow() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        // Starts loading the next interstitial now, so that a later request can find one ready.
        RequestInterstitial();
        return;
    }
    auto& video = subsystem<engine::VideoAdNetwork>();
    if (video.isReady()) video.show();
}

void adsManager::ShowInterstial() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

}  // namespace ads
