#pragma once
// The player bot's hands: everything it does reaches the game through the input model, as a
// person's fingers, keys and mouse do through the window. Menu buttons are tapped with a finger
// where they are drawn; play is keys and the mouse, or fingers on the touch controls. A press and
// its release are fed together and land in consecutive frames (the input model queues them).
#include <array>
#include <map>

#include <glm/glm.hpp>

#include "platform/core/input.h"

namespace autoplay {

class Hands {
public:
    explicit Hands(engine::Input& input) : input_(input) {}

    // A finger down and up at a screen position (pixels from the bottom left).
    void tap(glm::vec2 at);
    // A key pressed and let go.
    void press(engine::Key key);
    // A key kept down (or up) until told otherwise; fed only when it changes.
    void hold(engine::Key key, bool held);
    bool holding(engine::Key key) const { return keys_[static_cast<size_t>(key)]; }
    void mouse(int button, bool held);
    bool mouseHeld(int button) const { return mouse_[static_cast<size_t>(button)]; }
    // Where the mouse pointer is.
    void point(glm::vec2 at);
    // This frame's mouse motion in look-axis units (the window's: 0.1 per pixel).
    void look(glm::vec2 delta);
    // A finger kept on the screen (down, or moved there) or lifted. Finger 1 taps.
    void finger(int id, glm::vec2 at, bool down);
    bool fingerDown(int id) const;
    glm::vec2 fingerAt(int id) const;
    // The mouse wheel turned for one frame (positive away from the player).
    void wheel(float notches);
    // Lets go of every key, button and finger held.
    void letGo();

private:
    engine::Input& input_;
    std::array<bool, static_cast<size_t>(engine::Key::Count)> keys_{};
    std::array<bool, engine::Input::kMouseButtons> mouse_{};
    glm::vec2 pointer_{-1.0f};
    std::map<int, glm::vec2> fingers_;  // those down, where they are
    static constexpr int kFinger = 1;
};

}  // namespace autoplay
