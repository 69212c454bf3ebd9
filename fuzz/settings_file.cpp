// The ads file and the materials file from anywhere: each is read or refused with a
// SceneFileError, and what is read holds what the game relies on (every format served, a default
// placement that exists, colours from 0 to 1, textures by their names).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/reflect/load_context.h"
#include "platform/render/render_components.h"

namespace fs = std::filesystem;

namespace {

bool unit(float v) {
    return v >= 0.0f && v <= 1.0f;
}

bool unit(const engine::Color& c) {
    return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path file = [] {
        engine::Log::setEcho(false);
        return fs::temp_directory_path() /
               ("fuzz-settings-" + std::to_string(::getpid()) + ".json");
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        engine::AdSettings settings;
        engine::HouseAds ads;
        engine::AdService::readFile(file.string(), settings, ads);
        if (!(settings.latencyMin <= settings.latencyMax) ||
            !settings.placements.count(settings.defaultPlacement) || !(settings.fillRate >= 0) ||
            !(settings.fillRate <= 1))
            __builtin_trap();
        for (engine::AdFormat f : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
                                   engine::AdFormat::Video, engine::AdFormat::Banner})
            if (ads.of(f).empty()) __builtin_trap();
        for (const engine::HouseAd& ad : ads.all())
            if (!unit(ad.background) || !unit(ad.accent)) __builtin_trap();
    } catch (const engine::SceneFileError&) {
    }
    try {
        for (const auto& [name, m] : engine::Materials::read(file.string()))
            if (!m || m->name != name || !unit(m->color) ||
                (!m->mainTexture.empty() && !engine::isTextureName(m->mainTexture)))
                __builtin_trap();
    } catch (const engine::SceneFileError&) {
    }
    engine::Log::clear();
    return 0;
}
