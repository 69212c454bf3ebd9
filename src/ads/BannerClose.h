#pragma once
// The close mark beside a banner: shown while its banner is on the screen (from the moment it has
// loaded), so a tap on it (bound in the scene to bannerAd.DestroyBannerAd) takes the banner away
// for the rest of the scene; with the banner gone, the mark goes too.
#include "ads/bannerAd.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace ads {

class BannerClose : public engine::Component {
    COMPONENT(BannerClose)
public:
    engine::Ref<bannerAd> banner;
    engine::ObjectRef mark;

protected:
    void lateUpdate() override;
};

}  // namespace ads
