/*
 * Feeds the bot's taps, keys and mouse to the input model, with its own record of held keys and
 * buttons so that a repeated state feeds nothing. press leaves that record alone, because the key
 * ends up as it began.
 */
#include "autoplay/hands.h"

namespace autoplay {

void Hands::tap(glm::vec2 at) {
    input_.setTouch(kFinger, at, true);
    input_.setTouch(kFinger, at, false);
}

void Hands::press(engine::Key key) {
    if (keys_[static_cast<size_t>(key)]) return;  // already down: a press would be a release
    input_.setKey(key, true);
    input_.setKey(key, false);
}

void Hands::hold(engine::Key key, bool held) {
    bool& k = keys_[static_cast<size_t>(key)];
    if (k == held) return;
    k = held;
    input_.setKey(key, held);
}

void Hands::mouse(int button, bool held) {
    bool& m = mouse_[static_cast<size_t>(button)];
    if (m == held) return;
    m = held;
    input_.setMouseButton(button, held);
}

void Hands::point(glm::vec2 at) {
    if (at == pointer_) return;
    pointer_ = at;
    input_.setMousePosition(at);
}

void Hands::look(glm::vec2 delta) {
    input_.setMouseDelta(delta);
}

void Hands::letGo() {
    // Releases go through hold and mouse so that the record clears along with the input.
    for (size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k]) hold(static_cast<engine::Key>(k), false);
    for (int b = 0; b < engine::Input::kMouseButtons; ++b) mouse(b, false);
}

}  // namespace autoplay
