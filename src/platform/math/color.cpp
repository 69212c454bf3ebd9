/*
 * Parses "#RRGGBB" or "#RRGGBBAA" into channels of 0 to 1; "#FF8000" gives 1, 128/255 and 0.
 * Without the last pair alpha stays 1.
 */
#include "platform/math/color.h"

#include <cstdlib>
#include <string>

namespace engine {

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.starts_with('#') || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        const std::string pair(hex.substr(1 + i * 2, 2));
        char* end = nullptr;
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character it can't use.
        if (*end != '\0') return std::nullopt;
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

}  // namespace engine
