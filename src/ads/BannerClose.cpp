/*
 * Compares, after each update, the slot of the linked banner with the banners the ad service
 * reports on screen, and switches the mark object to match.
 */
#include "ads/BannerClose.h"

#include <algorithm>

#include "platform/ads/ad_service.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace ads {

void BannerClose::describe(engine::Describe<BannerClose>& d) {
    d.field("banner", &BannerClose::banner).field("mark", &BannerClose::mark);
}
DEFINE_COMPONENT(BannerClose)

void BannerClose::lateUpdate() {
    engine::SceneObject* m = mark.get();
    if (!m) return;
    const bannerAd* b = banner.get();
    // Slot 0 stands for no banner: a missing reference or a view not yet created hides the mark.
    const uint64_t slot = b && b->bannerView ? b->bannerView->id() : 0;
    const auto& shown = subsystem<engine::AdService>().screen().banners;
    const bool onScreen =
        slot != 0 &&
        std::any_of(shown.begin(), shown.end(), [slot](const auto& s) { return s.slot == slot; });
    if (m->activeSelf() != onScreen) m->setActive(onScreen);
}

}  // namespace ads
