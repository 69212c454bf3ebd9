#include "autoplay/plan.h"

#include <array>

namespace autoplay {

const char* modeLabel(Mode mode) {
    switch (mode) {
        case Mode::LevelMode:
            return "LEVEL MODE";
        case Mode::Hostage:
            return "HOSTAGE";
        case Mode::Bomb:
            return "BOMB";
        case Mode::Zombies:
            return "ZOMBIES";
    }
    return "?";
}

Visit visitAt(int index) {
    // Each round: the four modes from the desert level selector, then level mode on the snow map
    // through the armory.
    constexpr std::array<Mode, 4> kModes{Mode::LevelMode, Mode::Hostage, Mode::Bomb, Mode::Zombies};
    constexpr std::array<const char*, 4> kMaps{"DUST", "BUILDING", "JUNGLE", "CITY"};
    constexpr int kPerRound = 5;
    const int round = index / kPerRound;
    const int place = index % kPerRound;
    Visit v;
    if (place == kPerRound - 1) {
        v.mode = Mode::LevelMode;
        v.map = "SNOW";
        v.armory = true;
        v.levels = 1 + round % 2;
        return v;
    }
    v.mode = kModes[static_cast<size_t>(place)];
    v.map = kMaps[static_cast<size_t>((place + round) % 4)];
    // Level mode plays on to the next level from the second round on.
    v.levels = v.mode == Mode::LevelMode && round > 0 ? 2 : 1;
    return v;
}

Visit visitOf(Mode mode, int levels) {
    Visit v = visitAt(static_cast<int>(mode));
    v.levels = levels;
    return v;
}

std::optional<Mode> modeNamed(std::string_view name) {
    if (name == "level") return Mode::LevelMode;
    if (name == "hostage") return Mode::Hostage;
    if (name == "bomb") return Mode::Bomb;
    if (name == "zombies") return Mode::Zombies;
    return std::nullopt;
}

}  // namespace autoplay
