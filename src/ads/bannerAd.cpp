/*
 * Creates a banner view on start and loads it at once; scene handlers can load it again or destroy
 * it.
 */
#include "ads/bannerAd.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace ads {

void bannerAd::describe(engine::Describe<bannerAd>& d) {
    d.field("bannerid", &bannerAd::bannerid)
        .handler("ShowBannerAd", &bannerAd::ShowBannerAd)
        .handler("DestroyBannerAd", &bannerAd::DestroyBannerAd);
}
DEFINE_COMPONENT(bannerAd)

void bannerAd::started() {
    RequestBanner();
    ShowBannerAd();
}

// Has to run before ShowBannerAd(), which does nothing while bannerView is null.
void bannerAd::RequestBanner() {
    bannerView = subsystem<engine::RewardedAdNetwork>().createBanner(
        bannerid, engine::BannerSize::Standard, engine::BannerPosition::Top);
}

void bannerAd::ShowBannerAd() {
    if (bannerView) bannerView->load(engine::AdRequest{});
}

void bannerAd::DestroyBannerAd() {
    // Destroys the view but keeps the pointer, so bannerView stays non-null afterwards.
    if (bannerView) bannerView->destroy();
}

}  // namespace ads
