#pragma once
// What the player bot is given of the running game: the input it feeds (its hands), the screen it
// reads (the scene's objects as drawn, the canvases, the pointer that says what a tap at a point
// would land on, the full-screen ad), the clock a player's sense of time stands for, and the ray a
// bullet takes (what is in sight from the eye). Nothing of the enemy AI, the first-person player's
// internals or the game's components reaches the bot: the build holds src/autoplay to the edges
// listed in tools/layers.txt.
namespace engine {
class World;
class Clock;
class Input;
class UiPointer;
class PhysicsWorld;
struct AdScreen;
}  // namespace engine

namespace autoplay {

struct Surface {
    engine::World& world;
    engine::Clock& clock;
    engine::Input& input;
    engine::UiPointer& pointer;
    engine::PhysicsWorld& physics;
    const engine::AdScreen& ads;
};

// The game's own account of a run, for the bot's report only: what a referee beside the player
// would write down. The bot never decides from it (it decides from what the screen shows); the
// program that runs the bot hands one in, or none, and the report then says what the bot saw.
class Referee {
public:
    virtual ~Referee() = default;
    // Enemies killed since the level started, as the game counts them.
    virtual int kills() const = 0;
    // The player's hit points (above 100 after kills' heals), or 0 when there is no player.
    virtual int playerHealth() const = 0;
    // The saved coin balance.
    virtual int savedCoins() const = 0;
};

}  // namespace autoplay
