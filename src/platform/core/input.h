#pragma once
// Input model: keys, mouse buttons, named axes and buttons, touches. A driver (the scenario
// runner, the window, the virtual touch controls) feeds it; components read it.
//
// Named axes: "Horizontal" (A/D, arrows), "Vertical" (W/S, arrows), "Mouse X", "Mouse Y".
// Named buttons: "Jump" (Space), "Fire1" (left mouse). A driver may also set an axis or button
// directly (touch controls, scenarios); the stronger of the driven and the key value wins.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    LeftAlt, RightAlt, UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F12,
    Count
};

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;  // left, right, middle

    // --- reading (components)
    bool getKey(Key key) const { return held_[idx(key)]; }
    bool getKeyDown(Key key) const { return held_[idx(key)] && !wasHeld_[idx(key)]; }
    bool getKeyUp(Key key) const { return !held_[idx(key)] && wasHeld_[idx(key)]; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    // Smoothed axis: moves towards the raw value at a fixed rate, as keyboards on consoles do.
    float getAxis(std::string_view axis) const;
    float getAxisRaw(std::string_view axis) const;
    bool getButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // --- feeding (drivers)
    void setKey(Key key, bool held) { held_[idx(key)] = held; }
    void setMouseButton(int button, bool held);
    void setMousePosition(glm::vec2 position) { mousePosition_ = position; }
    void setMouseDelta(glm::vec2 delta) { mouseDelta_ = delta; }
    void setAxis(const std::string& axis, float value);  // driven value, kept until changed
    void setButton(const std::string& button, bool held);
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

    // Frame edges: called by the engine around each frame.
    void beginFrame(float unscaledDelta);
    void endFrame();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    float keyAxis(std::string_view axis) const;

    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> wasHeld_{};
    std::array<bool, 3> mouse_{};
    std::array<bool, 3> wasMouse_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    std::map<std::string, float, std::less<>> drivenAxes_;
    std::map<std::string, float, std::less<>> smoothed_;
    std::map<std::string, bool, std::less<>> drivenButtons_;
    std::map<std::string, bool, std::less<>> wasButtons_;
    std::vector<Touch> touches_;
};

}  // namespace engine
