/*
 * Builds small greyscale images in memory, chosen by name, and tells which names exist. The name
 * table serves both the check and the printable list, while makeTexture compares names in a chain
 * of its own, so a new texture has to be added in both places. The pixels are computed afresh on
 * every call.
 */
#include "platform/render/textures.h"

#include <algorithm>

#include "platform/core/random.h"

namespace engine {

namespace {
constexpr const char* kTextures[] = {"checker", "grid", "stripes", "noise"};
}  // namespace

bool isTextureName(std::string_view name) {
    for (const char* t : kTextures)
        if (name == t) return true;
    return false;
}

std::string textureNames() {
    std::string out;
    for (const char* t : kTextures) out += (out.empty() ? "" : ", ") + std::string(t);
    return out;
}

TextureData makeTexture(const std::string& name) {
    TextureData t;
    constexpr int n = 64;
    auto fill = [&](auto shade) {
        t.width = t.height = n;
        t.rgba.resize(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const uint8_t v = static_cast<uint8_t>(std::clamp(shade(x, y), 0, 255));
                uint8_t* p = &t.rgba[(y * n + x) * 4];
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
    };
    if (name == "checker") {
        // Two by two squares fill the image: x=0, y=0 sums to 0 and gives 200, x=32, y=0 sums to 1
        // and gives 255.
        fill([](int x, int y) { return ((x / 32) + (y / 32)) % 2 ? 255 : 200; });
    } else if (name == "grid") {
        fill([](int x, int y) { return (x % 32 < 2 || y % 32 < 2) ? 170 : 255; });
    } else if (name == "stripes") {
        fill([](int x, int) { return (x / 8) % 2 ? 255 : 215; });
    } else if (name == "noise") {
        Random r(99);
        std::vector<int> values(n * n);
        for (int& v : values) v = 215 + r.range(0, 41);
        fill([&](int x, int y) { return values[y * n + x]; });
    }
    return t;
}

}  // namespace engine
