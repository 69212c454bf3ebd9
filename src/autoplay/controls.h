#pragma once
// The bot's hands in a level, one way or the other a player plays:
//
//   keys and mouse   the mouse turns the view, W A S D walk, Left Shift runs, the left button
//                    fires, the right one aims (or attacks, hand to hand), R reloads, G takes out
//                    and throws a grenade, 1 to 9 pick a weapon, Space jumps, F held defuses
//   touch            a thumb on the on-screen stick, a finger dragged over the look area (the
//                    right half of the screen, off the buttons), FIRE, AIM and DEFUSE held, RELOAD,
//                    NADE, SWAP and JUMP tapped (ATTACK and RUN for the melee character), each
//                    found where the screen draws it
//
// Both take the same requests; the fighters do not know which hands they have.
#include <memory>

#include <glm/glm.hpp>

#include "autoplay/profile.h"
#include "autoplay/screen.h"

namespace autoplay {

class Hands;

class PlayHands {
public:
    virtual ~PlayHands() = default;
    // What the screen shows this frame (where the touch controls are drawn).
    virtual void see(const Screen&) {}
    // A first guess of how far the view turns per unit of `look` (degrees), before the aim has
    // learned it.
    virtual glm::vec2 lookGuess() const = 0;
    // This frame's turn of the view: x right, y up, in the hand's units. Returns the move that
    // reached the game this frame: a finger on glass moves nothing until it has slid past the
    // screen's drag threshold, then all it has slid at once.
    virtual glm::vec2 look(glm::vec2 units) = 0;
    // Walking: x to the right, y ahead, each -1 to 1.
    virtual void move(glm::vec2 way, bool run) = 0;
    virtual void trigger(bool held) = 0;
    virtual bool triggerHeld() const = 0;
    virtual void sight(bool held) = 0;
    // Hand to hand (the melee character's attack).
    virtual void attack(bool held) = 0;
    // DEFUSE held at a bomb (F on the keys, the DEFUSE button on touch).
    virtual void defuse(bool held) = 0;
    virtual void reload() = 0;
    virtual void grenade() = 0;
    // The weapon in slot 0 to 8 (1 to 9 on the keys). False when these hands cannot name a slot
    // (touch steps through the weapons with SWAP instead).
    virtual bool pick(int slot) = 0;
    virtual void nextWeapon() = 0;
    virtual void jump() = 0;
    virtual void letGo() = 0;
    // Can it act now? Touch hands cannot until the level's controls are on the screen.
    virtual bool ready() const { return true; }
};

std::unique_ptr<PlayHands> makePlayHands(ControlScheme scheme, Hands& hands);

}  // namespace autoplay
