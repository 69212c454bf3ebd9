/*
 * Keeps a compile-time table that pairs each sprite name with how it fits its rectangle, and
 * answers three questions from it: the whole list, one entry by name, and the names joined for a
 * message. The table is constant and has static storage, so the spans and pointers handed out stay
 * valid for the whole run and callers never own them.
 */
#include "platform/ui/sprite.h"

#include <array>

namespace engine {
namespace {

// The renderer holds the drawing of each (render/sprite_art.cpp); a test holds the two lists
// together.
constexpr std::array kSprites{
    StockSprite{"coin", SpriteFit::Icon},
    StockSprite{"music_on", SpriteFit::Icon},
    StockSprite{"music_off", SpriteFit::Icon},
    StockSprite{"sound_on", SpriteFit::Icon},
    StockSprite{"sound_off", SpriteFit::Icon},
    StockSprite{"gear", SpriteFit::Icon},
    StockSprite{"lock", SpriteFit::Icon},
    StockSprite{"check", SpriteFit::Icon},
    StockSprite{"play", SpriteFit::Icon},
    StockSprite{"close", SpriteFit::Icon},
    StockSprite{"power", SpriteFit::Icon},
    StockSprite{"mode_level", SpriteFit::Icon},
    StockSprite{"mode_hostage", SpriteFit::Icon},
    StockSprite{"mode_bomb", SpriteFit::Icon},
    StockSprite{"mode_zombies", SpriteFit::Icon},
    StockSprite{"menu_background", SpriteFit::Picture},
    StockSprite{"map_dust", SpriteFit::Picture},
    StockSprite{"map_building", SpriteFit::Picture},
    StockSprite{"map_jungle", SpriteFit::Picture},
    StockSprite{"map_city", SpriteFit::Picture},
    StockSprite{"map_snow", SpriteFit::Picture},
    StockSprite{"promo_sniper", SpriteFit::Picture},
    StockSprite{"promo_racer", SpriteFit::Picture},
    StockSprite{"promo_zombie", SpriteFit::Picture},
};

}  // namespace

std::span<const StockSprite> stockSprites() {
    return kSprites;
}

const StockSprite* findStockSprite(std::string_view name) {
    // The match is exact and case-sensitive, so "Coin" finds nothing, and neither does the empty
    // name.
    for (const StockSprite& s : kSprites)
        if (s.name == name) return &s;
    return nullptr;
}

std::string stockSpriteNames() {
    std::string out;
    // The separator depends on whether anything is written yet: the first pass adds "coin", the
    // second ", music_on".
    for (const StockSprite& s : kSprites) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

}  // namespace engine
