/*
 * Feeds the bot's actions to the input model and records which keys, buttons and fingers are down,
 * so that asking for the same state every frame sends only the changes. Taps, presses, look motion
 * and wheel turns leave no record, so letGo releases just what is held.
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

void Hands::wheel(float notches) {
    input_.setMouseScroll(notches);
}

void Hands::finger(int id, glm::vec2 at, bool down) {
    auto it = fingers_.find(id);
    if (!down) {
        if (it == fingers_.end()) return;
        // The lift goes out at the finger's last recorded place; the position passed in is
        // ignored, so letGo can pass zero.
        input_.setTouch(id, it->second, false);
        fingers_.erase(it);
        return;
    }
    if (it != fingers_.end() && it->second == at) return;
    fingers_[id] = at;
    input_.setTouch(id, at, true);
}

bool Hands::fingerDown(int id) const {
    return fingers_.count(id) != 0;
}

glm::vec2 Hands::fingerAt(int id) const {
    auto it = fingers_.find(id);
    return it == fingers_.end() ? glm::vec2(-1.0f) : it->second;
}

// Goes through finger, hold and mouse so that the records clear together with the input; finger
// erases each entry it lifts, which ends the loop.
void Hands::letGo() {
    while (!fingers_.empty()) finger(fingers_.begin()->first, glm::vec2(0.0f), false);
    for (size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k]) hold(static_cast<engine::Key>(k), false);
    for (int b = 0; b < engine::Input::kMouseButtons; ++b) mouse(b, false);
}

}  // namespace autoplay
