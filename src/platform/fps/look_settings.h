#pragma once
// The first-person look's two process-wide settings. The look component copies `sensitivity`
// into its working sensitivity when it starts (and when aiming through sights begins or ends),
// and reads `smoothSpeed` every frame: a sensitivity change reaches the next look that starts, a
// smoothing change takes effect at once. Settings screens write them.
namespace engine {

struct LookSettings {
    static inline float sensitivity = 4.0f;
    static inline float smoothSpeed = 0.35f;
};

}  // namespace engine
