/*
 * Four float channels that start as opaque white; equality compares them exactly.
 */
#pragma once
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
    static std::optional<Color> fromHex(std::string_view hex);
};

}  // namespace engine
