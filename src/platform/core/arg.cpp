/*
 * Names, prints and converts the variant that carries a handler's argument; argKindOf turns the
 * held alternative into the ArgKind that argToString and convertArg branch on.
 */
#include "platform/core/arg.h"

#include <cmath>
#include <sstream>

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

ArgKind argKindOf(const Arg& arg) {
    // The variant's index is cast straight to the enum, so ArgKind must list its kinds in the
    // order of Arg's alternatives.
    return static_cast<ArgKind>(arg.index());
}

std::string argToString(const Arg& arg) {
    std::ostringstream out;
    switch (argKindOf(arg)) {
        case ArgKind::None:
            return "";
        case ArgKind::Bool:
            return std::get<bool>(arg) ? "true" : "false";
        case ArgKind::Int:
            return std::to_string(std::get<int>(arg));
        case ArgKind::Float:
            // The stream drops trailing zeros: 0.5 prints as 0.5, where std::to_string would give
            // 0.500000.
            out << std::get<float>(arg);
            return out.str();
        case ArgKind::String:
            return std::get<std::string>(arg);
    }
    return "";
}

std::optional<Arg> convertArg(const Arg& arg, ArgKind to) {
    const ArgKind from = argKindOf(arg);
    if (from == to) return arg;
    if (to == ArgKind::Float && from == ArgKind::Int)
        return Arg(static_cast<float>(std::get<int>(arg)));
    if (to == ArgKind::Int && from == ArgKind::Float) {
        // 3.0 becomes 3, while 2.5 and NaN give nothing; the upper bound is exclusive because
        // 2147483648 is one past the largest int.
        const float f = std::get<float>(arg);
        // Only a whole number an int holds: a cast of anything else is undefined.
        if (f >= -2147483648.0f && f < 2147483648.0f && f == std::trunc(f))
            return Arg(static_cast<int>(f));
    }
    return std::nullopt;
}

}  // namespace engine
