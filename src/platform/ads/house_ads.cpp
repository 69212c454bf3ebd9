/*
 * Looks up house ads by format or id and gives the names of their enum values. Lookups return
 * pointers into the list the HouseAds object owns, so they hold only while that object lives and
 * is not assigned anew.
 */
#include "platform/ads/house_ads.h"

#include "platform/reflect/describe.h"

namespace engine {

// The value is used as an index, so the names must stand in the enum's order.
const char* formatName(AdFormat format) {
    return EnumNames<AdFormat>::names[static_cast<size_t>(format)];
}

const char* emblemName(AdEmblem emblem) {
    return EnumNames<AdEmblem>::names[static_cast<size_t>(emblem)];
}

void HouseAd::describe(Describe<HouseAd>& d) {
    d.field("id", &HouseAd::id)
        .required()
        .field("format", &HouseAd::format)
        .required()
        .field("title", &HouseAd::title)
        .required()
        .field("body", &HouseAd::body)
        .field("background", &HouseAd::background)
        .field("accent", &HouseAd::accent)
        .field("emblem", &HouseAd::emblem);
}

std::vector<const HouseAd*> HouseAds::of(AdFormat format) const {
    std::vector<const HouseAd*> out;
    for (const HouseAd& ad : ads_)
        if (ad.format == format) out.push_back(&ad);
    return out;
}

// With duplicate ids the first in file order wins; null means no ad has the id.
const HouseAd* HouseAds::find(const std::string& id) const {
    for (const HouseAd& ad : ads_)
        if (ad.id == id) return &ad;
    return nullptr;
}

}  // namespace engine
