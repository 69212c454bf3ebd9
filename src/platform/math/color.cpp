#include "platform/math/color.h"

#include <cctype>

namespace engine {

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.starts_with('#') || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // Two hex digits a channel and nothing else: a sign or a space ("#-f2b14") is no colour.
    auto digit = [](char h) {
        const unsigned char u = static_cast<unsigned char>(h);
        return std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10;
    };
    for (size_t i = 1; i < hex.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return std::nullopt;
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i)
        c[i] = static_cast<float>(digit(hex[1 + i * 2]) * 16 + digit(hex[2 + i * 2])) / 255.0f;
    return Color{c[0], c[1], c[2], c[3]};
}

}  // namespace engine
