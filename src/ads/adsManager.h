#pragma once
// The ad controller of a play or loading scene, on the scene object "adds": initialises both ad
// networks for its scene, keeps one interstitial of the rewarded ad network loading, and shows
// the video-ad and interstitial requests that the level controller and the loading screen send
// it (src/ads/AdRequests.h).
#include <memory>
#include <string>

#include "platform/ads/rewarded_ad_network.h"
#include "platform/core/component.h"

namespace ads {

class adsManager : public engine::Component {
    COMPONENT(adsManager)
public:
    std::string KorvGameId = "mission-strike-house-video";
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::string Appid;
    std::string interstialid;

    void RequestInterstitial();
    // The video-ad request: the video network's default placement when it is ready.
    void KorvJust();
    // The interstitial request: the loaded interstitial (and a fresh one requested at once), else
    // the video network's default placement when it is ready.
    void PellarKorvShow();
    // The loaded interstitial, with no new request.
    void ShowInterstial();

protected:
    void started() override;
};

}  // namespace ads
