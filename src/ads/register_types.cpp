/*
 * Adds the seven component types of this folder to the engine's type registry one by one; a new
 * component needs its own line in the function.
 */
#include "ads/register_types.h"

#include "ads/AdsScript.h"
#include "ads/BannerClose.h"
#include "ads/RandomTexture.h"
#include "ads/RandomTexture1.h"
#include "ads/RewardedVideos.h"
#include "ads/adsManager.h"
#include "ads/bannerAd.h"
#include "platform/core/type_info.h"

namespace ads {

void registerTypes() {
    using R = engine::TypeRegistry;
    R::add<RandomTexture1>();
    R::add<RandomTexture>();
    R::add<RewardedVideos>();
    R::add<adsManager>();
    R::add<bannerAd>();
    R::add<BannerClose>();
    R::add<AdsScript>();
}

}  // namespace ads
