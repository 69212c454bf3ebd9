#pragma once
// What the player bot sees of the UI: the controls drawn on the screen that a tap would reach, the
// texts shown and the images drawn (bars, icons, the red edges of a hit). It reads the running
// scene's canvases as the renderer lays them out and asks the pointer system which widget a tap at
// a point would land on, so a button hidden behind a panel, faded out or still sliding in is not
// offered.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace autoplay {

struct Surface;

enum class ControlKind { Button, Toggle, Slider, TouchButton, Joystick, Swipe, Other };

// A rectangle on the screen, in pixels from the bottom left.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
};

struct Control {
    ControlKind kind = ControlKind::Other;
    engine::ComponentId widget;
    std::string name;    // the object's name ("Close", "Switch")
    std::string label;   // the first text drawn on it ("PLAY"), or empty
    std::string texts;   // every text drawn on it, joined by " / "
    std::string parent;  // the name of the object above it
    glm::vec2 at{0.0f};  // where a tap lands on it: screen pixels from the bottom left
    ScreenRect rect;     // the part of it on the screen
    bool on = false;     // a toggle's state
};

struct ShownText {
    std::string text;
    std::string name;    // the object's name
    std::string parent;  // the name of the object above it
    ScreenRect rect;
};

struct ShownImage {
    std::string name;
    std::string parent;
    std::string sprite;  // empty for a solid rectangle
    glm::vec4 color{1.0f};
    float fill = 1.0f;  // how much of it is filled (a bar)
    ScreenRect rect;
};

struct Screen {
    std::string scene;
    glm::vec2 size{0.0f};           // the screen, in pixels
    std::vector<Control> controls;  // in draw order, top-most last
    std::vector<ShownText> texts;
    std::vector<ShownImage> images;

    // The control whose label (or, without one, whose object name) is exactly `label`.
    const Control* find(std::string_view label) const;
    const Control* named(std::string_view name) const;
    // A control named `name` whose parent is `parent` ("Sound" / "Switch").
    const Control* named(std::string_view parent, std::string_view name) const;
    bool shows(std::string_view text) const;
    // The first shown text that starts with `prefix` ("LEVEL "), or empty.
    std::string textStarting(std::string_view prefix) const;
    // The coin balance as the screen shows it: the number drawn beside a coin; -1 when none is.
    int balance() const;
    // What the screen holds, to tell when it stops changing: the controls, where they are, and
    // the texts.
    std::string signature() const;
};

// Reads the running scene's screen. Only controls a tap would reach are listed; every shown text
// and image is, covered or not.
Screen readScreen(Surface& surface);

// The last whole number in a text ("BUY / 500" gives 500); -1 when there is none. Digits beyond
// what an int holds are not read on (a number that long is no price).
int lastNumber(std::string_view text);

}  // namespace autoplay
