#pragma once
// The house ads: every ad the two networks can serve is one of the game's own promotions, shipped
// in assets/ads/ads.json ("houseAds") and drawn by the engine, so a build with no connection (and
// every test) has ads to show. The networks pick one of the right format per load.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/color.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Video, Banner };
const char* formatName(AdFormat format);

struct HouseAd {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
    std::string title;
    std::string body;
    Color background{0.1f, 0.12f, 0.18f, 1.0f};
    Color accent{0.95f, 0.7f, 0.15f, 1.0f};
    std::string emblem = "crosshair";  // crosshair, mountains, snowflake, coin
};

class HouseAds {
public:
    // Throws std::runtime_error naming the file, the ad and the key for anything wrong.
    void read(const nlohmann::json& list, const std::string& where);
    const std::vector<HouseAd>& all() const { return ads_; }
    // The ads of one format, in file order.
    std::vector<const HouseAd*> of(AdFormat format) const;
    const HouseAd* find(const std::string& id) const;

private:
    std::vector<HouseAd> ads_;
};

}  // namespace engine
