#pragma once
// The UI's answer to keys and gamepads, each frame after the pointer has had its turn:
//
//   back   Escape, a phone's back button or a gamepad's B presses the button marked as the way
//          back (back_action.h) that a tap could reach now, as a tap would: the same handlers run.
//
// A full-screen ad takes back itself while it shows (the engine hands it over), and the UI under
// it gets nothing.
#include "platform/core/handle.h"

namespace engine {

class World;
class Input;
class UiPointer;
class Button;

class UiNavigator {
public:
    // The frame's back and focus; `adShowing`: a full-screen ad has the input, the UI none of it.
    void update(World& world, const Input& input, const UiPointer& pointer, bool adShowing);
    // This frame's back was taken (by a button or an ad): nothing else should act on it, such as a
    // first-person look letting go of the pointer.
    bool backTaken() const { return backTaken_; }

    // Escape, the phone's back or a gamepad's B went down this frame.
    static bool backPressed(const Input& input);
    // The button back would press now, if any.
    static Button* backTarget(World& world, const UiPointer& pointer);

private:
    bool backTaken_ = false;
};

}  // namespace engine
