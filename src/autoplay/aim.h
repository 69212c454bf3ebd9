#pragma once
// Aiming as a player's hand does it: the bot moves the mouse (or drags a finger over the look
// area) and watches the view turn. It does not know how far the view turns for a hand's move, nor
// how the view trails behind the hand: it learns the first from what it sees (each time the view
// comes to rest after a move, the turn seen over the move made) and keeps track of where its hand
// has pointed the view, so a view still on its way is not pushed further. Yaw and pitch are
// learned apart, so a look pad that turns up and down more slowly than sideways is learned too.
// It also learns the pace at which the view follows the hand, and from the view's steps sees
// where the hand really pointed it: a look that gives less than usual over an enemy (aim assist
// on a thumb) is made up while the hand is still moving, as an eye on the crosshair makes it up.
#include <glm/glm.hpp>

namespace autoplay {

// Yaw and pitch in degrees: yaw turns right, pitch above 0 looks down.
struct Angles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The direction's yaw and pitch (+Z ahead, +X to the right, +Y up).
Angles anglesOf(const glm::vec3& direction);
// The shortest signed turn from `from` to `to`, in -180 to 180 degrees.
float turnBetween(float from, float to);

class Aim {
public:
    // `guess`: degrees the view turns per unit of the hand's move before it has seen any (a
    // player's first guess; yaw right for +x, and up for +y).
    explicit Aim(glm::vec2 guess = {6.0f, 6.0f}) : gain_(guess) {}

    // The view as the screen shows it after a frame.
    void observe(Angles shown);
    // The hand's move for this frame (x turns right, y looks up, in the hand's own units) that
    // brings where it points towards `want`, turning no more than `maxTurn` degrees.
    glm::vec2 towards(Angles want, float maxTurn);
    // What of the last move reached the game (a finger's first slide is lost to the screen's drag
    // threshold, then comes at once): where the hand points follows what went through.
    void delivered(glm::vec2 asked, glm::vec2 went);
    // Where the hand has pointed the view (ahead of the view while it is still turning).
    Angles pointed() const { return pointed_; }
    // Degrees of view per unit of the hand, as learned so far.
    glm::vec2 gain() const { return gain_; }
    // Has it seen the view answer a move yet?
    bool learned() const { return learnedYaw_; }
    // A new view (a new level): where it points is what it shows; what it learned it keeps.
    void forget() { known_ = false; }

private:
    glm::vec2 gain_;
    bool known_ = false;
    bool learnedYaw_ = false;
    bool learnedPitch_ = false;
    Angles shown_;
    Angles pointed_;
    // Since the view last came to rest: where it rested, and the hand's moves since.
    Angles restedAt_;
    glm::vec2 moved_{0.0f};
    glm::vec2 turned_{0.0f};  // the view's turn since it rested, as it went (yaw right, pitch)
    int stillFrames_ = 0;
    int idleFrames_ = 0;
    // The view's pace (the share of the way left it turns a frame; 0 until seen) and what it
    // is learned from: the hand's moves since the last look, the view's last step.
    float pace_ = 0.0f;
    glm::vec2 sent_{0.0f};
    glm::vec2 lastStep_{0.0f};
    bool handStillBefore_ = false;
    float madeUp_ = 0.0f;  // degrees of shortfall made up since the view last rested
};

}  // namespace autoplay
