#pragma once
// The first-person look's process-wide settings. The look component copies `sensitivity`
// into its working sensitivity when it starts (and when aiming through sights begins or ends),
// and reads `smoothSpeed` every frame: a sensitivity change reaches the next look that starts, a
// smoothing change takes effect at once. `aimAssist` (read every frame) lets the look slow over an
// enemy for touch and gamepad looks (aim_assist.h). Settings screens write them.
namespace engine {

struct LookSettings {
    static inline float sensitivity = 4.0f;
    static inline float smoothSpeed = 0.35f;
    static inline bool aimAssist = true;
};

}  // namespace engine
