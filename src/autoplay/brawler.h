#pragma once
// The bot in a level played hand to hand (the zombies level's melee character), as a player with
// the keys and the mouse: the mouse turns the character (its follow camera turns it by Mouse X),
// W walks it forward, Left Shift runs, the right mouse button attacks, Space jumps. It goes for the
// nearest enemy by the navigation mesh, attacks once it faces it within reach, steps back out of
// a crowd when it is hurt, and jumps when it walks into something.

#include <glm/glm.hpp>

#include "autoplay/route.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"

namespace engine {
class Engine;
}

namespace autoplay {

class Hands;
struct FightStats;

class Brawler {
public:
    Brawler(engine::Engine& engine, Hands& hands, FightStats& stats, uint64_t seed);

    // One frame of play before the frame runs. False when there is no melee character to play.
    bool play();
    void rest();
    void reset();

    float reach = 1.9f;  // metres at which an attack lands on a body
    float maxTurnPerSecond = 360.0f;
    float hurtBelow = 40.0f;  // hit points at which it steps back out of a crowd

private:
    engine::Engine& engine_;
    Hands& hands_;
    FightStats& stats_;
    engine::Random random_;
    double now_ = 0.0;
    bool attacking_ = false;
    int click_ = 0;  // where it is in a click: frames 1 to 3 down, 4, 5 and 0 up
    Route route_;
    glm::vec3 lastPlace_{0.0f};
    double placeCheckedAt_ = 0.0;
    bool walking_ = false;
    double backUntil_ = 0.0;
    double nextBack_ = 0.0;
    double sidestepUntil_ = 0.0;
    float sidestepTurn_ = 0.0f;
};

}  // namespace autoplay
