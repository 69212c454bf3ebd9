#pragma once
// What the player bot sees: the controls drawn on the screen that a tap would reach, and the texts
// shown. It reads the running scene's canvases as the renderer lays them out and asks the pointer
// system which widget a tap at a point would land on, so a button hidden behind a panel, faded out
// or still sliding in is not offered.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"

namespace engine {
class Component;
class Engine;
class SceneObject;
}  // namespace engine

namespace autoplay {

enum class ControlKind { Button, Toggle, Slider, TouchButton, Other };

struct Control {
    ControlKind kind = ControlKind::Other;
    engine::ComponentId widget;
    std::string name;    // the object's name ("Close", "Switch")
    std::string label;   // the first text drawn on it ("PLAY"), or empty
    std::string texts;   // every text drawn on it, joined by " / "
    std::string parent;  // the name of the object above it
    glm::vec2 at{0.0f};  // where a tap lands on it: screen pixels from the bottom left
    bool on = false;     // a toggle's state
};

struct ShownText {
    std::string text;
    std::string name;  // the object's name
};

struct Screen {
    std::string scene;
    std::vector<Control> controls;  // in draw order, top-most last
    std::vector<ShownText> texts;

    // The control whose label (or, without one, whose object name) is exactly `label`.
    const Control* find(std::string_view label) const;
    const Control* named(std::string_view name) const;
    // A control named `name` whose parent is `parent` ("Sound" / "Switch").
    const Control* named(std::string_view parent, std::string_view name) const;
    bool shows(std::string_view text) const;
    // The first shown text that starts with `prefix` ("LEVEL "), or empty.
    std::string textStarting(std::string_view prefix) const;
    // What the screen holds, to tell when it stops changing: the controls, where they are, and
    // the texts.
    std::string signature() const;
};

// Reads the running scene's screen. Only controls a tap would reach are listed; every shown text
// is, covered or not.
Screen readScreen(engine::Engine& engine);

}  // namespace autoplay
