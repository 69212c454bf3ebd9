#pragma once
// The house ads: every ad the two networks can serve is one of the game's own promotions, shipped
// in assets/ads/ads.json ("houseAds") and drawn by the engine, so a build with no connection (and
// every test) has ads to show. The networks pick one of the right format per load.
#include <array>
#include <string>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/math/color.h"

namespace engine {

template <class T>
class Describe;
class LoadContext;

enum class AdFormat { Interstitial, Rewarded, Video, Banner };
template <>
struct EnumNames<AdFormat> {
    static constexpr std::array names{"interstitial", "rewarded", "video", "banner"};
};
const char* formatName(AdFormat format);

// The picture drawn beside an ad's title.
enum class AdEmblem { Crosshair, Mountains, Snowflake, Coin };
template <>
struct EnumNames<AdEmblem> {
    static constexpr std::array names{"crosshair", "mountains", "snowflake", "coin"};
};
const char* emblemName(AdEmblem emblem);

// One ad as the file gives it: id, format and title are required; colours are "#rrggbb".
struct HouseAd {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
    std::string title;
    std::string body;
    Color background{0.1f, 0.12f, 0.18f, 1.0f};
    Color accent{0.95f, 0.7f, 0.15f, 1.0f};
    AdEmblem emblem = AdEmblem::Crosshair;

    static void describe(Describe<HouseAd>& d);
};

class HouseAds {
public:
    HouseAds() = default;
    explicit HouseAds(std::vector<HouseAd> ads) : ads_(std::move(ads)) {}
    const std::vector<HouseAd>& all() const { return ads_; }
    // The ads of one format, in file order.
    std::vector<const HouseAd*> of(AdFormat format) const;
    const HouseAd* find(const std::string& id) const;

private:
    std::vector<HouseAd> ads_;
};

}  // namespace engine
