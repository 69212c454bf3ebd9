#pragma once
// The tags the engine looks objects up by, named once; scene files and scenarios write the text
// ("tag": "Player", `tag:Player`).
#include <string_view>

namespace engine::tag {

inline constexpr std::string_view kUntagged = "Untagged";  // what an object is until given one
inline constexpr std::string_view kPlayer = "Player";      // the one the enemies fight

}  // namespace engine::tag
