#pragma once
// Input model: keys, mouse buttons, named axes and buttons, touches. A driver (the scenario
// runner, the window, the virtual touch controls) feeds it; components read it.
//
// Named axes: "Horizontal" (A/D, arrows), "Vertical" (W/S, arrows), "Mouse X", "Mouse Y".
// Named buttons: "Jump" (Space), "Fire1" (left mouse). A driver may also set an axis or button
// directly (touch controls, scenarios); the stronger of the driven and the key value wins.
//
// Presses and releases never get lost between frames. They queue, and each frame takes them in
// the order they came up to the first one that would change a key, button or finger a second
// time, or move the pointer after its left button changed; the rest wait for the next frame.
// A press and release that both land between two frames are seen as a press in one frame and a
// release in the next; two quick taps are two presses in two frames. What a driver feeds after
// the frame's input step (from a component's update, say) waits for the next frame, so every
// reader in a frame sees the same input. Axes and the mouse delta are levels and count at once.
// The mouse wheel reports the notches turned this frame (positive away from the player).
//
// Gamepads: the window feeds the buttons and axes of SDL's game-controller layout (every pad
// connected counts as one: a button is held while any pad holds it). Buttons queue as keys do;
// sticks and triggers are levels, sticks from -1 to 1 with up and right positive, triggers from
// 0 to 1. What they mean is up to the scene (gamepad controls) and the UI's focus.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F12,
    Back,  // a phone's back button (SDL's AC_BACK)
    Count
};

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);
const char* padButtonName(PadButton button);
const char* padAxisName(PadAxis axis);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// Sees what the drivers feed between frames (the window, a player bot, a scenario): the session's
// own input, which a recorder writes down. What is fed during a frame (the touch controls turning
// a finger into an axis or a button) is left out: a replay of the fingers makes it again.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void key(Key key, bool held) = 0;
    virtual void mouseButton(int button, bool held) = 0;
    virtual void mousePosition(glm::vec2 position) = 0;
    virtual void mouseDelta(glm::vec2 delta) = 0;
    virtual void mouseScroll(float notches) = 0;
    virtual void axis(const std::string& axis, float value) = 0;
    virtual void button(const std::string& button, bool held) = 0;
    virtual void touch(int fingerId, glm::vec2 position, bool down) = 0;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;  // left, right, middle
    // Events that may wait for later frames before the model catches up at once.
    static constexpr size_t kMaxQueued = 256;

    // --- reading (components)
    bool getKey(Key key) const { return held_[idx(key)]; }
    bool getKeyDown(Key key) const { return held_[idx(key)] && !wasHeld_[idx(key)]; }
    bool getKeyUp(Key key) const { return !held_[idx(key)] && wasHeld_[idx(key)]; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    float mouseScrollDelta() const { return scroll_; }
    // Smoothed axis: moves towards the raw value at a fixed rate, as keyboards on consoles do.
    float getAxis(std::string_view axis) const;
    float getAxisRaw(std::string_view axis) const;
    bool getButton(std::string_view button) const;
    // A named button as its drivers alone hold it (touch controls, scenarios), not its key or
    // mouse button: tells an on-screen fire button from the mouse that pressed it.
    bool getDrivenButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    bool getButtonUp(std::string_view button) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool getPadButton(PadButton b) const { return pad_[pidx(b)]; }
    bool getPadButtonDown(PadButton b) const { return pad_[pidx(b)] && !wasPad_[pidx(b)]; }
    bool getPadButtonUp(PadButton b) const { return !pad_[pidx(b)] && wasPad_[pidx(b)]; }
    float padAxis(PadAxis a) const { return padAxes_[static_cast<size_t>(a)]; }
    int padsConnected() const { return pads_; }

    // --- feeding (drivers)
    void setKey(Key key, bool held);
    void setMouseButton(int button, bool held);  // 0 left, 1 right, 2 middle; others are ignored
    void setMousePosition(glm::vec2 position);
    void setMouseDelta(glm::vec2 delta) {
        mouseDelta_ = delta;
        if (tapped()) tap_->mouseDelta(delta);
    }
    void setMouseScroll(float notches) {
        scroll_ = notches;
        if (tapped()) tap_->mouseScroll(notches);
    }
    void setAxis(const std::string& axis, float value);  // driven value, kept until changed
    void setButton(const std::string& button, bool held);
    // A finger on the screen: down at a position (again to move it), then up. Touches list the
    // fingers in the order they came down; a lifted finger stays listed, Ended, for one frame.
    void setTouch(int fingerId, glm::vec2 position, bool down);
    void setPadButton(PadButton button, bool held);
    void setPadAxis(PadAxis axis, float value);  // clamped to the axis's range
    void setPadsConnected(int count) { pads_ = count; }
    // Events waiting for a later frame.
    size_t queued() const { return queue_.size(); }
    // Who sees what the drivers feed between frames (a session's recorder); none by default.
    void setTap(InputTap* tap) { tap_ = tap; }

    // A first-person look asks for the pointer to be captured (hidden, only its motion read);
    // the window honours it, a headless run has no pointer to capture.
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    // The controls in the player's hands: a keyboard and mouse, or a touch screen. The window sets
    // it from the device it runs on, then from what the player last pressed; texts that name a
    // control follow it, and a touch screen never has its pointer captured.
    enum class Controls { Keyboard, Touch };
    void setControls(Controls controls) { controls_ = controls; }
    Controls controls() const { return controls_; }

    // Frame edges, called by the runtime: the frame begins, its input step (the pointer) is over,
    // the frame ends and the next one starts taking what waits.
    void beginFrame(float unscaledDelta);
    void endInputStep() { inputStepOver_ = true; }
    void endFrame();

private:
    struct Event {
        enum class Kind : unsigned char { Key, Mouse, Move, Button, Touch, Pad } kind;
        bool down = false;
        int code = 0;  // the key, the mouse button, the finger or the pad button
        glm::vec2 position{0.0f};
        std::string button;
    };
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static size_t pidx(PadButton b) { return static_cast<size_t>(b); }
    float keyAxis(std::string_view axis) const;
    void feed(Event event);
    // Applies the event unless it would change what already changed this frame (or forced).
    bool apply(const Event& event, bool force = false);
    bool applyTouch(const Event& event, bool force);
    bool tapped() const { return tap_ && !inFrame_; }

    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> wasHeld_{};
    std::array<bool, kMouseButtons> mouse_{};
    std::array<bool, kMouseButtons> wasMouse_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    float scroll_ = 0.0f;
    bool cursorLocked_ = false;
    Controls controls_ = Controls::Keyboard;
    std::map<std::string, float, std::less<>> drivenAxes_;
    std::map<std::string, float, std::less<>> smoothed_;
    std::map<std::string, bool, std::less<>> drivenButtons_;
    std::map<std::string, bool, std::less<>> wasButtons_;
    std::vector<Touch> touches_;
    static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
    std::array<bool, kPadButtons> pad_{};
    std::array<bool, kPadButtons> wasPad_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes_{};
    int pads_ = 0;

    std::deque<Event> queue_;
    bool inputStepOver_ = false;
    bool inFrame_ = false;  // between beginFrame and endFrame
    InputTap* tap_ = nullptr;
    // What changed since this frame began taking events.
    std::array<bool, static_cast<size_t>(Key::Count)> keyChanged_{};
    std::array<bool, kMouseButtons> mouseChanged_{};
    std::array<bool, kPadButtons> padChanged_{};
    std::vector<std::string> buttonsChanged_;
    std::vector<int> fingersChanged_;
};

}  // namespace engine
