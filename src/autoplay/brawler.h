#pragma once
// The bot in a level played hand to hand (the zombies level's melee character), as a player with
// the keys and the mouse or on a touch screen: the mouse (or a swipe) turns the character, W (or
// the stick) walks it forward, Left Shift (RUN) runs, the right button (ATTACK) attacks, Space
// (JUMP) jumps. It goes for the nearest enemy it sees (by the follow camera's view) or last saw,
// attacks once it faces one within reach, steps back out of a crowd, jumps when it walks into
// something, and turns round to look for more when it sees nobody. How far the character turns
// for a move of the mouse it learns from watching it turn.

#include <memory>

#include <glm/glm.hpp>

#include "autoplay/aim.h"
#include "autoplay/controls.h"
#include "autoplay/eyes.h"
#include "autoplay/profile.h"
#include "autoplay/route.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"

namespace autoplay {

class Hands;
struct FightStats;
struct Screen;
struct Surface;

class Brawler {
public:
    Brawler(Surface& surface, Hands& hands, FightStats& stats, Profile profile, uint64_t seed);
    ~Brawler();

    // One frame of play before the frame runs. False when the screen shows no melee level.
    bool play(const Screen& screen);
    void rest();
    void reset();

    const Eyes& eyes() const { return eyes_; }

    // A player's feel for the reach of a swing: a body this near is hit.
    static constexpr float kReach = 1.9f;
    // Nearer than this, an enemy is at its elbow (a crowd, two of them).
    static constexpr float kCrowded = 2.5f;

private:
    Surface& surface_;
    std::unique_ptr<PlayHands> hands_;
    FightStats& stats_;
    Profile profile_;
    engine::Random random_;
    Eyes eyes_;
    Aim turn_;
    engine::ObjectId target_;
    double now_ = 0.0;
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
