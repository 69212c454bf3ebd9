#pragma once
// The screen an engine's UI lays out on: its size in pixels (the window's, or the reference
// resolution headless), its safe insets, and the canvases alive in the engine's world. The
// composition root owns one per engine and provides it, so two engines in one process (a test's, a
// benchmark's) never lay out on each other's screen or find each other's canvases.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class Scene;
class World;

// The screen the game's UI is laid out for (a phone held sideways, 16:9), scaled to the real one;
// also the headless screen and the window's first size.
inline constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

// How much of each edge of the screen cannot be seen or touched well, in pixels (a notch, rounded
// corners, a home indicator); none unless the window says so.
struct SafeInsets {
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
};

class Screen {
public:
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);  // at least one pixel each way
    SafeInsets insets() const { return insets_; }
    void setInsets(SafeInsets insets);

    // A canvas joins when it is first active and leaves when it is destroyed.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    // The canvases of a scene that are active, in the order they draw: by sort order, and within
    // one sort order in scene order (parents before children, siblings in order). With
    // outermostOnly, a canvas inside another is left out (it lays out as part of the outer one).
    // Found from the canvases alive, not by walking the scene: a scene of a few canvases and
    // thousands of objects costs a few canvases.
    std::vector<Canvas*> activeCanvases(const Scene& scene, bool outermostOnly) const;

private:
    glm::vec2 size_ = kReferenceResolution;
    SafeInsets insets_;
    std::vector<Canvas*> canvases_;
};

// The screen of the runtime a world belongs to; a world of none (core's tests) lays out on a
// headless screen without canvases.
const Screen& screenOf(const World& world);

// For code without an object (the window, the scenario runner, the bot): the current runtime's
// screen (core/runtime.h).
glm::vec2 screenSize();
void setScreenSize(glm::vec2 size);
SafeInsets safeInsets();
void setSafeInsets(SafeInsets insets);
// The active canvases of a scene, from its own world's screen.
std::vector<Canvas*> activeCanvases(const Scene& scene, bool outermostOnly);

}  // namespace engine
