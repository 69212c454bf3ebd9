#pragma once
// The drawing's process-wide settings. Settings screens write them; the window reads them every
// frame, so a change shows in the next frame.
namespace engine {

struct RenderSettings {
    // The 3D scene's resolution as a share of the screen's, from kMinScale to 1; 0 is automatic:
    // lowered and raised to hold the display's frame rate (render_scale.h). The UI is always drawn
    // at the screen's full resolution.
    static inline float sceneScale = 0.0f;
    static constexpr float kMinScale = 0.25f;
    // The stats overlay: frame time, draw calls, triangles, the physics step's share of the frame
    // and the 3D resolution (F2 switches it too).
    static inline bool stats = false;

    // What the last frame drew the 3D scene at (the automatic mode's choice, or the fixed one).
    static inline float drawnScale = 1.0f;
};

}  // namespace engine
