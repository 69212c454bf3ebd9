#pragma once
// The one argument a handler called by name may take: none, a bool, an int, a float or a string.
#include <optional>
#include <string>
#include <variant>

namespace engine {

using Arg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

const char* argKindName(ArgKind kind);
ArgKind argKindOf(const Arg& arg);
std::string argToString(const Arg& arg);

// Converts an argument to what a handler takes: ints and floats convert into each other, anything
// else must match. Returns nothing when the argument does not fit.
std::optional<Arg> convertArg(const Arg& arg, ArgKind to);

}  // namespace engine
