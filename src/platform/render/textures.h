#pragma once
// Generated textures that materials name, so scenes have surface detail without image files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A texture's name as scene files and the materials give it: one of textureNames(), or "" for
// none; anything else is refused as the file loads.
struct TextureName : std::string {
    TextureName() = default;
    TextureName(const char* name) : std::string(name) {}
    TextureName(std::string name) : std::string(std::move(name)) {}
};
bool isTextureName(std::string_view name);
std::string textureNames();  // "checker, grid, stripes, noise"

struct TextureData {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// "checker", "grid", "stripes", "noise"; an empty texture for any other name.
TextureData makeTexture(const std::string& name);

}  // namespace engine
