#pragma once
// Generated textures that materials name, so scenes have surface detail without image files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureData {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// "checker", "grid", "stripes", "noise"; an empty texture for any other name.
TextureData makeTexture(const std::string& name);

}  // namespace engine
