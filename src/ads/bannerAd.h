#pragma once
// A standard banner of the rewarded ad network at the top of the screen, requested and loaded
// when its scene starts; it goes with the scene, or earlier through DestroyBannerAd.
#include <memory>
#include <string>

#include "platform/ads/rewarded_ad_network.h"
#include "platform/core/component.h"

namespace ads {

class bannerAd : public engine::Component {
    COMPONENT(bannerAd)
public:
    std::string bannerid;
    std::shared_ptr<engine::BannerView> bannerView;

    // Loads the banner (it shows once loaded).
    void ShowBannerAd();
    void DestroyBannerAd();

protected:
    void started() override;

private:
    void RequestBanner();
};

}  // namespace ads
