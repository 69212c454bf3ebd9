#pragma once
// Easing curves by name, shared by tweens and panel animations. t runs 0..1.
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/enum_names.h"

namespace engine {

enum class Ease {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseOutBack,
    EaseOutBounce
};

template <>
struct EnumNames<Ease> {
    static constexpr std::array names{
        "linear",       "easeInQuad",     "easeOutQuad", "easeInOutQuad", "easeInCubic",
        "easeOutCubic", "easeInOutCubic", "easeInSine",  "easeOutSine",   "easeInOutSine",
        "easeInExpo",   "easeOutExpo",    "easeOutBack", "easeOutBounce"};
};

float ease(Ease curve, float t);
// "linear", "easeInQuad", "easeOutCubic", ... as tween callers name them.
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease curve);

}  // namespace engine
