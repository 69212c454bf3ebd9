/*
 * Turns the drivers' calls into per-frame input state. Setters for presses, pointer moves and
 * touches pack an event for feed, which applies it at once or queues it; apply refuses an event
 * that must wait for a later frame, and a refused event holds back those behind it. Press and
 * release edges come from comparing the current state with the copies endFrame takes before it
 * drains the queue into the next frame. So beginFrame, which smooths the axes and silences the
 * tap, needs its matching endFrame, which clears the changed marks. Axis setters skip the queue
 * and write their value directly.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {
// Indexed by the numeric value of Key, so the order must match the enum's.
constexpr const char* kKeyNames[] = {"None",        "A",
                                     "B",           "C",
                                     "D",           "E",
                                     "F",           "G",
                                     "H",           "I",
                                     "J",           "K",
                                     "L",           "M",
                                     "N",           "O",
                                     "P",           "Q",
                                     "R",           "S",
                                     "T",           "U",
                                     "V",           "W",
                                     "X",           "Y",
                                     "Z",           "0",
                                     "1",           "2",
                                     "3",           "4",
                                     "5",           "6",
                                     "7",           "8",
                                     "9",           "Space",
                                     "Return",      "Escape",
                                     "Backspace",   "Tab",
                                     "LeftShift",   "RightShift",
                                     "LeftControl", "RightControl",
                                     "LeftAlt",     "RightAlt",
                                     "UpArrow",     "DownArrow",
                                     "LeftArrow",   "RightArrow",
                                     "F1",          "F2",
                                     "F3",          "F12",
                                     "Back"};
// Checks the count only: two names swapped would still compile and map to the wrong keys.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// Units per second at which a smoothed axis follows its raw value (3 is the usual keyboard feel).
constexpr float kAxisSensitivity = 3.0f;
// Axes that beginFrame eases; getAxis returns the raw value for names not listed here.
constexpr const char* kSmoothedAxes[] = {"Horizontal", "Vertical"};

constexpr const char* kPadButtonNames[] = {"A",
                                           "B",
                                           "X",
                                           "Y",
                                           "Back",
                                           "Guide",
                                           "Start",
                                           "LeftStick",
                                           "RightStick",
                                           "LeftShoulder",
                                           "RightShoulder",
                                           "DpadUp",
                                           "DpadDown",
                                           "DpadLeft",
                                           "DpadRight"};
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(PadButton::Count));
constexpr const char* kPadAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                         "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kPadAxisNames) == static_cast<size_t>(PadAxis::Count));
}  // namespace

// Starts at 1, so "None" gives nullopt like an unknown name, although keyName can return it.
// Matching is exact, including case.
std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

// The key indexes the table unchecked; Key::Count would read one past its end.
const char* keyName(Key key) {
    return kKeyNames[static_cast<size_t>(key)];
}

// Starts at 0, unlike keyFromName, because the first pad button is a real one and there is no None
// entry.
std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (name == kPadButtonNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::optional<PadAxis> padAxisFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadAxisNames); ++i)
        if (name == kPadAxisNames[i]) return static_cast<PadAxis>(i);
    return std::nullopt;
}

const char* padButtonName(PadButton button) {
    return kPadButtonNames[static_cast<size_t>(button)];
}

const char* padAxisName(PadAxis axis) {
    return kPadAxisNames[static_cast<size_t>(axis)];
}

// The range check comes first, so an index outside the array reads as not held.
bool Input::getMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[button];
}

bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[button] && !wasMouse_[button];
}

bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && !mouse_[button] && wasMouse_[button];
}

// None and Count are dropped here because apply indexes its arrays with the code unchecked. The
// tap hears the call before feed decides whether it applies, waits or changes nothing, so it gets
// events in the order they were fed.
void Input::setKey(Key key, bool held) {
    if (key == Key::None || key == Key::Count) return;
    if (tapped()) tap_->key(key, held);
    feed({Event::Kind::Key, held, static_cast<int>(key), {}, {}});
}

void Input::setMouseButton(int button, bool held) {
    if (button < 0 || button >= kMouseButtons) return;
    if (tapped()) tap_->mouseButton(button, held);
    feed({Event::Kind::Mouse, held, button, {}, {}});
}

void Input::setMousePosition(glm::vec2 position) {
    if (tapped()) tap_->mousePosition(position);
    feed({Event::Kind::Move, false, 0, position, {}});
}

void Input::setButton(const std::string& button, bool held) {
    if (tapped()) tap_->button(button, held);
    feed({Event::Kind::Button, held, 0, {}, button});
}

// Pad input is not passed to the tap: InputTap has no method for it.
void Input::setPadButton(PadButton button, bool held) {
    if (button != PadButton::Count)
        feed({Event::Kind::Pad, held, static_cast<int>(button), {}, {}});
}

void Input::setPadAxis(PadAxis axis, float value) {
    // NaN is dropped because std::clamp would let it through: its comparisons with NaN are all
    // false.
    if (axis == PadAxis::Count || std::isnan(value)) return;
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    // A trigger fed -0.2 is stored as 0, a stick fed 1.3 as 1.
    padAxes_[static_cast<size_t>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::setTouch(int fingerId, glm::vec2 position, bool down) {
    if (tapped()) tap_->touch(fingerId, position, down);
    feed({Event::Kind::Touch, down, fingerId, position, {}});
}

void Input::feed(Event event) {
    if (queue_.size() >= kMaxQueued) {
        // Only a flood (a stuck driver, a bouncing switch) gets this far behind: catch up at
        // once, last state wins, rather than fall further behind or grow without end.
        Log::warning("input: " + std::to_string(queue_.size()) +
                     " events were waiting; taken at once");
        // Forced, so the changed marks are ignored and each control ends in its last queued state.
        // A press and release of the same key both taken here leave no edge for readers to see.
        for (const Event& e : queue_) apply(e, true);
        queue_.clear();
    }
    // Once something waits, everything after it waits too: the order of events is kept.
    if (inputStepOver_ || !queue_.empty() || !apply(event)) queue_.push_back(std::move(event));
}

// Returns true when the event is finished with, either applied or already matching the state, and
// false when it must wait. For a key that starts up, press then release in one frame: the press
// sets held_ and its mark, the release finds the mark and returns false, so feed queues it.
bool Input::apply(const Event& e, bool force) {
    switch (e.kind) {
        case Event::Kind::Key: {
            const size_t k = static_cast<size_t>(e.code);
            // Tested before the changed mark, so a repeated press of a held key is consumed
            // instead of blocking the queue.
            if (held_[k] == e.down) return true;
            if (keyChanged_[k] && !force) return false;
            held_[k] = e.down;
            keyChanged_[k] = true;
            return true;
        }
        case Event::Kind::Mouse: {
            if (mouse_[e.code] == e.down) return true;
            if (mouseChanged_[e.code] && !force) return false;
            mouse_[e.code] = e.down;
            mouseChanged_[e.code] = true;
            return true;
        }
        // Moves leave no mark of their own, so several in one frame collapse into the latest
        // position.
        case Event::Kind::Move: {
            if (mousePosition_ == e.position) return true;
            // A click is seen where it happened: moves after the pointer's (left) button changed
            // wait for the next frame. The other buttons' positions matter to nothing.
            if (mouseChanged_[0] && !force) return false;
            mousePosition_ = e.position;
            return true;
        }
        case Event::Kind::Button: {
            auto it = drivenButtons_.find(e.button);
            // A name no driver has set counts as released, so releasing it is consumed without
            // creating an entry.
            if ((it != drivenButtons_.end() && it->second) == e.down) return true;
            if (std::find(buttonsChanged_.begin(), buttonsChanged_.end(), e.button) !=
                    buttonsChanged_.end() &&
                !force)
                return false;
            drivenButtons_[e.button] = e.down;
            buttonsChanged_.push_back(e.button);
            return true;
        }
        case Event::Kind::Touch:
            return applyTouch(e, force);
        case Event::Kind::Pad: {
            const size_t b = static_cast<size_t>(e.code);
            if (pad_[b] == e.down) return true;
            if (padChanged_[b] && !force) return false;
            pad_[b] = e.down;
            padChanged_[b] = true;
            return true;
        }
    }
    return true;
}

// Same return rule as apply. Coming down and lifting mark the finger as changed; a move only
// checks the mark, so a finger already down can move many times in a frame.
bool Input::applyTouch(const Event& e, bool force) {
    auto touch = std::find_if(touches_.begin(), touches_.end(),
                              [&](const Touch& t) { return t.fingerId == e.code; });
    // An Ended touch is still listed but counts as up, so the same finger can come down again.
    const bool isDown = touch != touches_.end() && touch->phase != Touch::Phase::Ended;
    const bool changed =
        std::find(fingersChanged_.begin(), fingersChanged_.end(), e.code) != fingersChanged_.end();
    if (isDown && e.down) {  // a move
        if (touch->position == e.position) return true;
        if (changed && !force) return false;  // it came down this frame: seen where it came down
        touch->position = e.position;
        touch->phase = Touch::Phase::Moved;
        return true;
    }
    if (isDown == e.down) return true;  // lifting a finger that is not down
    if (changed && !force) return false;
    fingersChanged_.push_back(e.code);
    if (e.down) {
        // Reached only when forced: otherwise the mark left by the lift makes the new press wait
        // until endFrame has removed the old entry. Erasing it keeps one entry per finger and puts
        // the new touch last.
        if (touch != touches_.end()) touches_.erase(touch);
        touches_.push_back({e.code, e.position, Touch::Phase::Began});
    } else {
        touch->position = e.position;
        touch->phase = Touch::Phase::Ended;
    }
    return true;
}

void Input::setAxis(const std::string& axis, float value) {
    if (tapped()) tap_->axis(axis, value);
    drivenAxes_[axis] = std::clamp(value, -1.0f, 1.0f);
    // Overwrites the clamped value just stored.
    if (axis == "Mouse X" || axis == "Mouse Y")
        drivenAxes_[axis] = value;  // deltas are not clamped
}

float Input::keyAxis(std::string_view axis) const {
    // Each side counts once however many of its keys are held: A with LeftArrow gives -1, A with D
    // gives 0.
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
    // Compares magnitudes, keeping the sign: driven 0.4 against keys -1 gives -1. On a tie the
    // keys win.
    return std::abs(driven) > std::abs(keys) ? driven : keys;
}

// Values eased by beginFrame; before the first frame there are none and the raw value is returned.
float Input::getAxis(std::string_view axis) const {
    auto it = smoothed_.find(axis);
    return it == smoothed_.end() ? getAxisRaw(axis) : it->second;
}

bool Input::getButton(std::string_view button) const {
    auto it = drivenButtons_.find(button);
    // A driven release does not return false here, so a held Space still counts as Jump.
    if (it != drivenButtons_.end() && it->second) return true;
    if (button == "Jump") return getKey(Key::Space);
    if (button == "Fire1") return getMouseButton(0);
    return false;
}

bool Input::getDrivenButton(std::string_view button) const {
    auto it = drivenButtons_.find(button);
    return it != drivenButtons_.end() && it->second;
}

bool Input::getButtonDown(std::string_view button) const {
    if (!getButton(button)) return false;
    auto it = wasButtons_.find(button);
    // No entry means the button was not held last frame, so this is a press.
    return it == wasButtons_.end() || !it->second;
}

bool Input::getButtonUp(std::string_view button) const {
    if (getButton(button)) return false;
    auto it = wasButtons_.find(button);
    return it != wasButtons_.end() && it->second;
}

// Axis input fed later in the frame shows in getAxisRaw at once, but in the smoothed value only at
// the next call.
void Input::beginFrame(float unscaledDelta) {
    inFrame_ = true;
    for (const char* axis : kSmoothedAxes) {
        const float target = getAxisRaw(axis);
        float& value = smoothed_[axis];
        const float step = kAxisSensitivity * unscaledDelta;
        // Reversing direction snaps through zero, as players expect from a stick or keys.
        if (value * target < 0.0f) value = 0.0f;
        // Landing on the target within one step prevents overshoot. With a delta of 0.1 the step
        // is 0.3, so from 0 towards 1 the value goes 0.3, 0.6, 0.9, 1; turning to -1 then gives
        // -0.3 in the next frame.
        if (std::abs(target - value) <= step)
            value = target;
        else
            value += target > value ? step : -step;
    }
}

void Input::endFrame() {
    inFrame_ = false;
    // The copies must be taken before the queue is drained below, or the events it applies would
    // show no edge in the next frame.
    wasHeld_ = held_;
    wasMouse_ = mouse_;
    wasPad_ = pad_;
    // Recorded even if no driver ever set them, since a key or mouse button can hold them.
    // getButton combines both sources, so a change of source while held is not a new press.
    for (const char* b : {"Jump", "Fire1"}) wasButtons_[b] = getButton(b);
    for (auto& [name, held] : drivenButtons_) wasButtons_[name] = getButton(name);
    mouseDelta_ = {0.0f, 0.0f};
    scroll_ = 0.0f;
    // Ended touches go before the phases are reset; the other way round they would turn Stationary
    // and stay listed.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touches_) t.phase = Touch::Phase::Stationary;

    // The next frame takes what waited, in order, as far as it can.
    inputStepOver_ = false;
    // With the marks cleared, each control can change once more. Draining stops at the first
    // refusal: press, release, press of one key waiting here gives the press now, the release next
    // frame and the second press the frame after.
    keyChanged_ = {};
    mouseChanged_ = {};
    padChanged_ = {};
    buttonsChanged_.clear();
    fingersChanged_.clear();
    while (!queue_.empty() && apply(queue_.front())) queue_.pop_front();
}

}  // namespace engine
