#include "autoplay/aim.h"

#include <algorithm>
#include <cmath>

#include "platform/fps/mouse_look.h"

namespace autoplay {

Angles anglesOf(const glm::vec3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::atan2(d.y, flat))};
}

float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float lookShare(float smoothSpeed, float dt) {
    const float share = std::clamp(smoothSpeed, 0.01f, 1.0f);
    return 1.0f - std::pow(1.0f - share, dt * 60.0f);
}

void Aim::observe(const engine::MouseLook& look, float share) {
    const Angles now{look.yaw(), look.pitch()};
    if (!known_ || look.id() != look_) {
        // A look just started: it shows where it points.
        look_ = look.id();
        known_ = true;
        pointed_ = now;
    } else if (share > 1e-4f) {
        // shown' = shown + (pointed - shown) * share, so pointed = shown + (shown' - shown) /
        // share.
        pointed_.yaw = shown_.yaw + (now.yaw - shown_.yaw) / share;
        pointed_.pitch = shown_.pitch + (now.pitch - shown_.pitch) / share;
        // Once the view has all but arrived, take where it shows: no rounding builds up.
        if (std::abs(pointed_.yaw - now.yaw) < 1e-3f) pointed_.yaw = now.yaw;
        if (std::abs(pointed_.pitch - now.pitch) < 1e-3f) pointed_.pitch = now.pitch;
    }
    shown_ = now;
}

glm::vec2 Aim::towards(const engine::MouseLook& look, Angles want, float maxTurn) {
    const float sensitivity = look.workingSensitivity();
    if (!known_ || sensitivity <= 0.0f) return glm::vec2(0.0f);
    want.pitch = std::clamp(want.pitch, look.minPitch, look.maxPitch);
    const float yaw = std::clamp(turnBetween(pointed_.yaw, want.yaw), -maxTurn, maxTurn);
    const float pitch = std::clamp(want.pitch - pointed_.pitch, -maxTurn, maxTurn);
    pointed_.yaw += yaw;
    pointed_.pitch += pitch;
    // The look adds Mouse X times the sensitivity to its yaw and takes Mouse Y off its pitch.
    return {yaw / sensitivity, -pitch / sensitivity};
}

}  // namespace autoplay
