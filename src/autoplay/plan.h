#pragma once
// The bot's plan for a run: which mission mode it plays next, on which map, reached which way, and
// how many levels of it before it goes back to the front menu. The plan goes round every mission
// mode, one level each the first time round (so a short run sees them all), then again with more
// levels and the next map, and now and then through the armory (the game menu and the weapon
// shop) to the snow map.
#include <optional>
#include <string>
#include <string_view>

namespace autoplay {

enum class Mode { LevelMode, Hostage, Bomb, Zombies };

// As the level selector's mode buttons name them.
const char* modeLabel(Mode mode);

struct Visit {
    Mode mode = Mode::LevelMode;
    std::string map;      // a map of the level selector's strip, or "SNOW" through the armory
    bool armory = false;  // through SNOW BATTLE, the game menu and the weapon shop
    int levels = 1;       // levels to play before going back to the front menu
};

// The visit at this place of the run (0 first).
Visit visitAt(int index);
// A visit to one mode only, on the map the first round takes it to (the balance report's games).
Visit visitOf(Mode mode, int levels);
// "level", "hostage", "bomb" or "zombies" (as tools and options name them); none otherwise.
std::optional<Mode> modeNamed(std::string_view name);

}  // namespace autoplay
