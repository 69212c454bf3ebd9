#include "platform/ads/ad_settings.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/number_text.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct Key {
    const char* name;
    std::function<void(AdSettings&, const json&)> read;  // throws std::invalid_argument
};

std::string shortest(double d) {
    return shortestNumberText(d);
}

double number(const json& v, double min, double max) {
    if (!v.is_number()) throw std::invalid_argument("expected a number");
    const double d = v.get<double>();
    if (!(d >= min && d <= max))
        throw std::invalid_argument("expected a number from " + shortest(min) + " to " +
                                    shortest(max));
    return d;
}

Key num(const char* name, double AdSettings::*member, double min, double max) {
    return {name, [=](AdSettings& s, const json& v) { s.*member = number(v, min, max); }};
}
Key flag(const char* name, bool AdSettings::*member) {
    return {name, [=](AdSettings& s, const json& v) {
                if (!v.is_boolean()) throw std::invalid_argument("expected true or false");
                s.*member = v.get<bool>();
            }};
}
Key text(const char* name, std::string AdSettings::*member) {
    return {name, [=](AdSettings& s, const json& v) {
                if (!v.is_string() || v.get<std::string>().empty())
                    throw std::invalid_argument("expected a text that is not empty");
                s.*member = v.get<std::string>();
            }};
}

constexpr double kLong = 3600.0;

const std::vector<Key>& table() {
    static const std::vector<Key> keys = {
        num("fillRate", &AdSettings::fillRate, 0, 1),
        num("latencyMin", &AdSettings::latencyMin, 0, kLong),
        num("latencyMax", &AdSettings::latencyMax, 0, kLong),
        num("retryAfter", &AdSettings::retryAfter, 0.1, kLong),
        {"seed",
         [](AdSettings& s, const json& v) {
             if (!v.is_number_unsigned())
                 throw std::invalid_argument("expected a whole number of 0 or more");
             s.seed = v.get<uint64_t>();
         }},
        num("showFailRate", &AdSettings::showFailRate, 0, 1),
        num("interstitialCloseAfter", &AdSettings::interstitialCloseAfter, 0, kLong),
        num("rewardedLength", &AdSettings::rewardedLength, 0.1, kLong),
        num("videoLength", &AdSettings::videoLength, 0.1, kLong),
        num("videoSkipAfter", &AdSettings::videoSkipAfter, 0, kLong),
        num("minInterstitialInterval", &AdSettings::minInterstitialInterval, 0, kLong),
        num("sceneGrace", &AdSettings::sceneGrace, 0, kLong),
        {"quietScenes",
         [](AdSettings& s, const json& v) {
             // A scenario gives them as one text, the names between commas ("" for none).
             if (v.is_string()) {
                 std::vector<std::string> out;
                 std::string names = v.get<std::string>();
                 for (size_t at = 0; at <= names.size();) {
                     const size_t comma = std::min(names.find(',', at), names.size());
                     std::string name = names.substr(at, comma - at);
                     name.erase(0, name.find_first_not_of(' '));
                     name.erase(name.find_last_not_of(' ') + 1);
                     if (!name.empty()) out.push_back(name);
                     at = comma + 1;
                 }
                 s.quietScenes = std::move(out);
                 return;
             }
             if (!v.is_array()) throw std::invalid_argument("expected a list of scene names");
             std::vector<std::string> out;
             for (const json& name : v) {
                 if (!name.is_string() || name.get<std::string>().empty())
                     throw std::invalid_argument("expected a list of scene names");
                 out.push_back(name.get<std::string>());
             }
             s.quietScenes = std::move(out);
         }},
        flag("showOverFrozenGame", &AdSettings::showOverFrozenGame),
        num("rewardAmount", &AdSettings::rewardAmount, -1e9, 1e9),
        text("rewardType", &AdSettings::rewardType),
        text("defaultPlacement", &AdSettings::defaultPlacement),
        {"placements",
         [](AdSettings& s, const json& v) {
             if (!v.is_object() || v.empty())
                 throw std::invalid_argument(
                     R"(expected an object of placements, {"video": "skippable", "rewardedVideo": "rewarded"})");
             std::map<std::string, bool> out;
             for (const auto& [name, kind] : v.items()) {
                 if (kind != "rewarded" && kind != "skippable")
                     throw std::invalid_argument("placement '" + name +
                                                 "' must be \"rewarded\" or \"skippable\"");
                 out[name] = kind == "rewarded";
             }
             s.placements = std::move(out);
         }},
        flag("lockstep", &AdSettings::lockstep),
        flag("repeatFinish", &AdSettings::repeatFinish),
        num("lateFinish", &AdSettings::lateFinish, 0, kLong),
        flag("rewardAfterClose", &AdSettings::rewardAfterClose),
    };
    return keys;
}

const Key* findKey(std::string_view name) {
    for (const Key& k : table())
        if (name == k.name) return &k;
    return nullptr;
}

std::string knownKeys() {
    std::string out;
    for (const Key& k : table()) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

}  // namespace

std::vector<std::string> AdSettings::keys() {
    std::vector<std::string> out;
    for (const Key& k : table()) out.emplace_back(k.name);
    return out;
}

void AdSettings::read(const json& settings, const std::string& where) {
    if (!settings.is_object())
        throw std::runtime_error(where + ": the ad settings must be an object");
    AdSettings next = *this;
    for (const auto& [name, value] : settings.items()) {
        const Key* key = findKey(name);
        if (!key)
            throw std::runtime_error(where + ": unknown ad setting '" + name +
                                     "'; the settings are " + knownKeys());
        try {
            key->read(next, value);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(where + ": ad setting '" + name + "': " + e.what() + ", got " +
                                     value.dump());
        }
    }
    if (next.latencyMax < next.latencyMin)
        throw std::runtime_error(where +
                                 ": ad setting 'latencyMax' must not be below 'latencyMin'");
    if (!next.placements.count(next.defaultPlacement))
        throw std::runtime_error(where + ": ad setting 'defaultPlacement' names '" +
                                 next.defaultPlacement + "', which is not one of the placements");
    *this = std::move(next);
}

void AdSettings::set(std::string_view key, std::string_view value) {
    json v = json::parse(value, nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) v = std::string(value);  // a bare word is a text
    read(json{{std::string(key), v}}, "ad setting");
}

}  // namespace engine
