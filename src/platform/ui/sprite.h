#pragma once
// The game's stock sprites: icons and pictures drawn from vector shapes at whatever size they are
// shown (the UI renderer draws them), so a clean checkout has them without image files, as it has
// its sounds. A scene names them; a name that is not one of them is an error of the scene file.
//
//   icons     drawn in the largest square that fits the image's rectangle, centred
//   pictures  stretched over the whole rectangle (backgrounds, maps, promotion pictures)
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A sprite's name as a field holds it: a string, read from scene files with a check that it names
// a stock sprite (the empty name is no sprite: a solid rectangle).
struct SpriteName : std::string {
    SpriteName() = default;
    SpriteName(const char* name) : std::string(name) {}
    SpriteName(std::string name) : std::string(std::move(name)) {}
    using std::string::operator=;
};

enum class SpriteFit { Icon, Picture };

struct StockSprite {
    std::string_view name;
    SpriteFit fit;
};

std::span<const StockSprite> stockSprites();
const StockSprite* findStockSprite(std::string_view name);
// "coin, music_on, ..." for messages.
std::string stockSpriteNames();

}  // namespace engine
