#include "platform/core/input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr const char* kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1",
    "F2", "F3", "F12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// Units per second at which a smoothed axis follows its raw value (3 is the usual keyboard feel).
constexpr float kAxisSensitivity = 3.0f;
constexpr const char* kSmoothedAxes[] = {"Horizontal", "Vertical"};
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

bool Input::getMouseButton(int button) const {
    return button >= 0 && button < 3 && mouse_[button];
}

bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouse_[button] && !wasMouse_[button];
}

void Input::setMouseButton(int button, bool held) {
    if (button >= 0 && button < 3) mouse_[button] = held;
}

void Input::setAxis(const std::string& axis, float value) {
    drivenAxes_[axis] = std::clamp(value, -1.0f, 1.0f);
    if (axis == "Mouse X" || axis == "Mouse Y") drivenAxes_[axis] = value;  // deltas are not clamped
}

void Input::setButton(const std::string& button, bool held) { drivenButtons_[button] = held; }

float Input::keyAxis(std::string_view axis) const {
    auto pair = [&](Key neg, Key pos, Key neg2, Key pos2) {
        return float((getKey(pos) || getKey(pos2)) - (getKey(neg) || getKey(neg2)));
    };
    if (axis == "Horizontal") return pair(Key::A, Key::D, Key::LeftArrow, Key::RightArrow);
    if (axis == "Vertical") return pair(Key::S, Key::W, Key::DownArrow, Key::UpArrow);
    if (axis == "Mouse X") return mouseDelta_.x;
    if (axis == "Mouse Y") return mouseDelta_.y;
    return 0.0f;
}

float Input::getAxisRaw(std::string_view axis) const {
    const float keys = keyAxis(axis);
    auto it = drivenAxes_.find(axis);
    const float driven = it == drivenAxes_.end() ? 0.0f : it->second;
    return std::abs(driven) > std::abs(keys) ? driven : keys;
}

float Input::getAxis(std::string_view axis) const {
    auto it = smoothed_.find(axis);
    return it == smoothed_.end() ? getAxisRaw(axis) : it->second;
}

bool Input::getButton(std::string_view button) const {
    auto it = drivenButtons_.find(button);
    if (it != drivenButtons_.end() && it->second) return true;
    if (button == "Jump") return getKey(Key::Space);
    if (button == "Fire1") return getMouseButton(0);
    return false;
}

bool Input::getButtonDown(std::string_view button) const {
    if (!getButton(button)) return false;
    auto it = wasButtons_.find(button);
    return it == wasButtons_.end() || !it->second;
}

void Input::beginFrame(float unscaledDelta) {
    for (const char* axis : kSmoothedAxes) {
        const float target = getAxisRaw(axis);
        float& value = smoothed_[axis];
        const float step = kAxisSensitivity * unscaledDelta;
        // Reversing direction snaps through zero, as players expect from a stick or keys.
        if (value * target < 0.0f) value = 0.0f;
        if (std::abs(target - value) <= step)
            value = target;
        else
            value += target > value ? step : -step;
    }
}

void Input::endFrame() {
    wasHeld_ = held_;
    wasMouse_ = mouse_;
    for (const char* b : {"Jump", "Fire1"}) wasButtons_[b] = getButton(b);
    for (auto& [name, held] : drivenButtons_) wasButtons_[name] = getButton(name);
    mouseDelta_ = {0.0f, 0.0f};
}

}  // namespace engine
