/*
 * Reads the list of house ads from JSON and answers lookups by format and by id. HouseAds::read
 * checks every ad as it builds a separate list, and takes that list over only when all of it is
 * good and each format is covered. The lookups hand out pointers into the stored list, so they
 * rely on it staying in place.
 */
#include "platform/ads/house_ads.h"

#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

// These words are also what the file must use: read compares an ad's format with them, so changing
// one here changes what the file may say.
const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Video:
            return "video";
        case AdFormat::Banner:
            return "banner";
    }
    return "?";
}

namespace {
// The error texts in read spell out these emblems and keys by hand, so they need the same change
// when an entry is added.
const std::set<std::string> kEmblems = {"crosshair", "mountains", "snowflake", "coin"};
const std::set<std::string> kKeys = {"id",         "format", "title", "body",
                                     "background", "accent", "emblem"};
}  // namespace

void HouseAds::read(const nlohmann::json& list, const std::string& where) {
    if (!list.is_array() || list.empty())
        throw std::runtime_error(where + ": \"houseAds\" must be a list of ads");
    std::vector<HouseAd> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& j = list[i];
        // Ads are counted from 0 in the messages: "house ad 2" is the third in the list.
        const std::string at = where + ": house ad " + std::to_string(i);
        if (!j.is_object()) throw std::runtime_error(at + ": expected an object");
        for (const auto& [key, value] : j.items())
            if (!kKeys.count(key))
                throw std::runtime_error(
                    at + ": unknown key '" + key +
                    "'; an ad has id, format, title, body, background, accent and emblem");
        // An optional key that is absent comes back as an empty text, so callers treat absent and
        // "" alike.
        auto str = [&](const char* key, bool required) -> std::string {
            if (!j.contains(key)) {
                if (required) throw std::runtime_error(at + ": '" + key + "' is missing");
                return {};
            }
            if (!j[key].is_string())
                throw std::runtime_error(at + ": '" + key + "' must be a text");
            return j[key].get<std::string>();
        };
        HouseAd ad;
        ad.id = str("id", true);
        const std::string format = str("format", true);
        bool known = false;
        for (AdFormat f :
             {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Video, AdFormat::Banner})
            if (format == formatName(f)) ad.format = f, known = true;
        if (!known)
            throw std::runtime_error(
                at + " ('" + ad.id +
                "'): format must be interstitial, rewarded, video or banner, got '" + format + "'");
        ad.title = str("title", true);
        ad.body = str("body", false);
        // Each key is paired with a pointer to the field it fills, so one loop serves both
        // colours.
        for (auto [key, colour] :
             {std::pair{"background", &ad.background}, std::pair{"accent", &ad.accent}}) {
            const std::string hex = str(key, false);
            // With no colour given, the field keeps the value a new HouseAd starts with.
            if (hex.empty()) continue;
            auto c = Color::fromHex(hex);
            if (!c)
                throw std::runtime_error(at + " ('" + ad.id + "'): '" + key +
                                         "' must be a colour like \"#1e90ff\", got '" + hex + "'");
            *colour = *c;
        }
        if (std::string e = str("emblem", false); !e.empty()) {
            if (!kEmblems.count(e))
                throw std::runtime_error(
                    at + " ('" + ad.id +
                    "'): emblem must be crosshair, mountains, snowflake or coin, got '" + e + "'");
            ad.emblem = e;
        }
        // Unique ids let find stop at its first match. Only earlier ads are compared, so the later
        // of two equal ids is the one reported.
        for (const HouseAd& other : out)
            if (other.id == ad.id)
                throw std::runtime_error(at + ": the id '" + ad.id + "' is used twice");
        out.push_back(std::move(ad));
    }
    // Because of this check, of() has at least one ad to return for each of the four formats once
    // a read has succeeded.
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Video, AdFormat::Banner}) {
        bool any = false;
        for (const HouseAd& ad : out) any = any || ad.format == f;
        if (!any) throw std::runtime_error(where + ": no house ad of format " + formatName(f));
    }
    // Reached only when nothing was thrown, so a bad file leaves the earlier ads in place.
    ads_ = std::move(out);
}

// The pointers refer to the stored ads themselves, in file order; another successful read replaces
// those ads and ends the pointers.
std::vector<const HouseAd*> HouseAds::of(AdFormat format) const {
    std::vector<const HouseAd*> out;
    for (const HouseAd& ad : ads_)
        if (ad.format == format) out.push_back(&ad);
    return out;
}

// Gives null for an unknown id, so the caller has to check.
const HouseAd* HouseAds::find(const std::string& id) const {
    for (const HouseAd& ad : ads_)
        if (ad.id == id) return &ad;
    return nullptr;
}

}  // namespace engine
