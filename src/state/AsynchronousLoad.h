#pragma once
// The loading routine that four components carry, in the variant each owner uses:
//
//   owner              scene by    first frame       shows                              activation
//   allowed when InGamelevleGreen   name        waits one frame   fill = normalised, text = its %
//   raw progress == 0.9 exactly ControlBackground  name        waits one frame   nothing raw
//   progress == 0.9 exactly weaponSelection    name        waits one frame   nothing raw progress
//   == 0.9 exactly LevelLoader        build index loads at once     fill = raw, text = % of raw /
//   0.9  raw progress >= 0.9
//
// Normalised progress is raw / 0.9 clamped to 0..1; percentages round halves to even. The routine
// ends when the new scene replaces the old one, which also ends its owner.
#include <optional>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace state {

enum class LoadVariant { LevelController, FrontMenu, WeaponShop, LevelLoader };

struct LoadTarget {
    std::string name;  // by name, unless
    std::optional<int> buildIndex =
        std::nullopt;  // a build index is given (a bad one is the loader's to refuse)
};

engine::Task AsynchronousLoad(LoadVariant variant, LoadTarget target,
                              engine::Ref<engine::Image> bar = {},
                              engine::Ref<engine::Text> text = {});

// ratio × 100 rounded to a whole number, halves to even, followed by "%": 0.5 → "50%".
std::string percentText(float ratio);

}  // namespace state
