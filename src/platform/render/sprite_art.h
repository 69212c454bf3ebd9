#pragma once
// The drawings of the stock sprites (ui/sprite.h), made of Dear ImGui's vector shapes so they stay
// sharp at any size. Needs a frame of Dear ImGui in progress.
#include <string_view>

#include "platform/math/color.h"

struct ImDrawList;
struct ImVec2;

namespace engine {

// Draws the stock sprite `name` into the rectangle from `topLeft` to `bottomRight` (screen pixels,
// y down): an icon in the largest centred square, a picture over all of it. Every colour of the
// drawing is multiplied by `tint` and `alpha`. False, drawing nothing, for a name that is not a
// stock sprite.
bool drawStockSprite(ImDrawList* dl, std::string_view name, const ImVec2& topLeft,
                     const ImVec2& bottomRight, const Color& tint, float alpha);

}  // namespace engine
