/*
 * Turns the ad settings into JSON and back, and holds the limits a value must keep. Two codecs
 * give placements and scene names their own file forms, while describe() ties each remaining key
 * to its member and range. check() then covers what no single field can show, such as one latency
 * against the other. A single setting given as text goes through set(), which reads it as a
 * one-key record over a copy, so text and file meet the same field rules.
 */
#include "platform/ads/ad_settings.h"

#include <algorithm>

#include "platform/reflect/describe.h"
#include "platform/scene/json_reader.h"

namespace engine {

template <>
struct FieldCodec<AdPlacements> : PlainCopy<AdPlacements> {
    static nlohmann::json write(const AdPlacements& v) {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [name, rewarded] : v) j[name] = rewarded ? "rewarded" : "skippable";
        return j;
    }
    static void read(const nlohmann::json& j, AdPlacements& v, LoadContext& ctx) {
        if (!j.is_object() || j.empty())
            ctx.fail(
                R"(an object of placements, {"video": "skippable", "rewardedVideo": "rewarded"})",
                j);
        AdPlacements out;
        // The key is added to the field path while its value is checked, so an error names the
        // placement at fault, as in "placements.video"; the path is put back after the loop for
        // whatever is read next.
        const std::string base = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.field = base + "." + it.key();
            // A value that is not a string compares unequal to both words, so a number or true is
            // refused here too.
            if (it.value() != "rewarded" && it.value() != "skippable")
                ctx.fail("\"rewarded\" or \"skippable\"", it.value());
            out[it.key()] = it.value() == "rewarded";
        }
        ctx.field = base;
        v = std::move(out);
    }
};

template <>
struct FieldCodec<AdSceneNames> : PlainCopy<AdSceneNames> {
    static nlohmann::json write(const AdSceneNames& v) {
        return nlohmann::json(static_cast<const std::vector<std::string>&>(v));
    }
    static void read(const nlohmann::json& j, AdSceneNames& v, LoadContext& ctx) {
        AdSceneNames out;
        if (j.is_string()) {
            // A scenario's one text: the names between commas, blanks round them dropped.
            const std::string names = j.get<std::string>();
            // The bound is <= so that the piece after the last comma is reached; with no comma
            // left, `comma` is the text's length and at = comma + 1 ends the loop. "A, B" gives
            // "A" from 0 to 1, then " B" from 2, trimmed to "B". An empty text makes one pass and
            // yields an empty list.
            for (size_t at = 0; at <= names.size();) {
                const size_t comma = std::min(names.find(',', at), names.size());
                std::string name = names.substr(at, comma - at);
                // For a piece of blanks only, the search finds nothing and the erase empties it,
                // so it is dropped below.
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                if (!name.empty()) out.push_back(std::move(name));
                at = comma + 1;
            }
        } else {
            if (!j.is_array()) ctx.fail(R"(a list of scene names, ["selection charcter"])", j);
            for (const nlohmann::json& name : j) {
                if (!name.is_string() || name.get<std::string>().empty())
                    ctx.fail(R"(a list of scene names, ["selection charcter"])", j);
                out.push_back(name.get<std::string>());
            }
        }
        v = std::move(out);
    }
};

namespace {
// No ad waits or plays longer than an hour: a longer one is a slip of a unit, not a setting.
constexpr double kLong = 3600.0;
}  // namespace

// Each range() limits the field named just before it, so the two must stay together when fields
// are added or moved.
void AdSettings::describe(Describe<AdSettings>& d) {
    d.field("fillRate", &AdSettings::fillRate)
        .range(0, 1)
        .field("latencyMin", &AdSettings::latencyMin)
        .range(0, kLong)
        .field("latencyMax", &AdSettings::latencyMax)
        .range(0, kLong)
        .field("retryAfter", &AdSettings::retryAfter)
        .range(0.1, kLong)
        .field("seed", &AdSettings::seed)
        .field("showFailRate", &AdSettings::showFailRate)
        .range(0, 1)
        .field("interstitialCloseAfter", &AdSettings::interstitialCloseAfter)
        .range(0, kLong)
        .field("rewardedLength", &AdSettings::rewardedLength)
        .range(0.1, kLong)
        .field("videoLength", &AdSettings::videoLength)
        .range(0.1, kLong)
        .field("videoSkipAfter", &AdSettings::videoSkipAfter)
        .range(0, kLong)
        .field("minInterstitialInterval", &AdSettings::minInterstitialInterval)
        .range(0, kLong)
        .field("sceneGrace", &AdSettings::sceneGrace)
        .range(0, kLong)
        .field("quietScenes", &AdSettings::quietScenes)
        .field("showOverFrozenGame", &AdSettings::showOverFrozenGame)
        .field("rewardAmount", &AdSettings::rewardAmount)
        .range(-1e9, 1e9)
        .field("rewardType", &AdSettings::rewardType)
        .field("defaultPlacement", &AdSettings::defaultPlacement)
        .field("placements", &AdSettings::placements)
        .field("lockstep", &AdSettings::lockstep)
        .field("repeatFinish", &AdSettings::repeatFinish)
        .field("lateFinish", &AdSettings::lateFinish)
        .range(0, kLong)
        .field("rewardAfterClose", &AdSettings::rewardAfterClose);
}

void AdSettings::check(LoadContext& ctx) const {
    const std::string base = ctx.field;
    auto at = [&](const char* key) { ctx.field = base.empty() ? key : base + "." + key; };
    // Runs before the placement lookup, so an empty defaultPlacement is reported as empty rather
    // than as unknown.
    for (auto [key, text] :
         {std::pair{"rewardType", &rewardType}, std::pair{"defaultPlacement", &defaultPlacement}})
        if (text->empty()) {
            at(key);
            ctx.fail("a text that is not empty", *text);
        }
    // Equal values pass and make every load take the same time; 3 with a maximum of 2 is refused.
    if (latencyMax < latencyMin) {
        at("latencyMax");
        ctx.fail("a number not below latencyMin (" + shortestNumberText(latencyMin) + ")",
                 latencyMax);
    }
    if (!placements.count(defaultPlacement)) {
        at("defaultPlacement");
        ctx.fail("one of the placements", defaultPlacement);
    }
    ctx.field = base;
}

void AdSettings::set(std::string_view key, std::string_view value) {
    nlohmann::json v;
    try {
        v = parseJsonDocument(std::string(value), "ad settings").value;
    } catch (const SceneFileError&) {
        // This is also how several scene names arrive: "A, B" is not JSON, so it stays one text
        // and the scene name codec splits it.
        v = std::string(value);  // a bare word is a text
    }
    // Reading into a copy means an exception leaves the current settings whole.
    AdSettings next = *this;
    readRecord(nlohmann::json{{std::string(key), v}}, next, "ad settings");
    *this = std::move(next);
}

std::vector<std::string> AdSettings::keys() {
    std::vector<std::string> out;
    for (const FieldInfo& f : FieldCodec<AdSettings>::fields()) out.push_back(f.name);
    return out;
}

}  // namespace engine
