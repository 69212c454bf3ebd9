#include "autoplay/aim.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

// The view is at rest when it moves less than this in a frame, for a few frames, with the hand
// still.
constexpr float kStill = 0.0005f;
constexpr int kRestFrames = 6;
// A move too small to learn from: the view's answer would be mostly rounding.
constexpr float kLearnableUnits = 1.0f;
// Past this pitch the view stops (no one looks straight up or down): the hand learns nothing
// there and points no further.
constexpr float kPitchReach = 75.0f;
// How much of what the view shows of where the hand really pointed it (below) is believed each
// frame: most of it, so a shortfall is made up at once, short of all so one odd frame (a jolt of
// the view) does not throw the hand.
constexpr float kTrustView = 0.75f;

// How a view in steps towards where the hand points: each frame closes the same share of the way
// left. Learned only from frames in which the hand was still (what it pointed at stayed put), as
// one step over the one before: a step smaller by the share left.
float shareOf(float step, float before) {
    if (std::abs(before) < 0.05f || step * before <= 0.0f) return 0.0f;
    const float left = step / before;
    return left > 0.02f && left < 0.95f ? 1.0f - left : 0.0f;
}

}  // namespace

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

void Aim::observe(Angles now) {
    if (!known_) {
        known_ = true;
        shown_ = pointed_ = restedAt_ = now;
        moved_ = sent_ = lastStep_ = turned_ = glm::vec2(0.0f);
        madeUp_ = 0.0f;
        handStillBefore_ = false;
        stillFrames_ = idleFrames_ = 0;
        return;
    }
    const glm::vec2 step{turnBetween(shown_.yaw, now.yaw), now.pitch - shown_.pitch};
    const bool still = std::abs(step.x) < kStill && std::abs(step.y) < kStill;
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    // The hand still for this frame and the one before: the view's two steps show its pace.
    const bool handStill = sent_ == glm::vec2(0.0f);
    if (handStill && handStillBefore_)
        for (float share : {shareOf(step.x, lastStep_.x), shareOf(step.y, lastStep_.y)})
            if (share > 0.0f) pace_ = pace_ > 0.0f ? pace_ + (share - pace_) * 0.3f : share;
    // Once its pace is known, the view's step shows where the hand really pointed it: a look
    // that turns less than the hand's usual (slowed over an enemy by aim assist, or stopped at
    // the end of its reach) is made up by the next moves instead of leaving the crosshair short.
    // Sideways only: a shot's kick throws the view up, not aside, and would be taken for a
    // hand that pointed higher.
    if (pace_ > 0.0f && learnedYaw_) {
        const float really = shown_.yaw + step.x / pace_;
        const float made = turnBetween(pointed_.yaw, really) * kTrustView;
        pointed_.yaw += made;
        madeUp_ += std::abs(made);
    }
    lastStep_ = step;
    turned_ += step;
    handStillBefore_ = handStill;
    sent_ = glm::vec2(0.0f);
    shown_ = now;
    if (stillFrames_ < kRestFrames || idleFrames_ < kRestFrames) return;
    // At rest after a move: the turn seen over the move made is what a unit of the hand is worth.
    // Not from a move the view did not follow as it usually does (slowed over an enemy, or not
    // turning at all while the level stands still): the shortfall says nothing of the hand.
    const bool followed = madeUp_ <= 0.1f * std::abs(moved_.x * gain_.x) + 0.5f;
    if (std::abs(moved_.x) >= kLearnableUnits && followed) {
        // The turn as the view went, not the short way between two headings: a move may turn it
        // more than half round.
        const float g = turned_.x / moved_.x;
        if (g > 1e-3f && g < 100.0f) {
            gain_.x = g;
            // Up and down go as sideways until a move shows otherwise.
            if (!learnedPitch_) gain_.y = g;
            learnedYaw_ = true;
        }
    }
    // Up is pitch going down; a rest at the end of the view's reach says nothing of the gain.
    if (std::abs(moved_.y) >= kLearnableUnits && std::abs(now.pitch) < kPitchReach - 1.0f &&
        followed) {
        const float g = -turned_.y / moved_.y;
        if (g > 1e-3f && g < 100.0f) {
            gain_.y = g;
            learnedPitch_ = true;
        }
    }
    restedAt_ = pointed_ = now;
    moved_ = turned_ = glm::vec2(0.0f);
    madeUp_ = 0.0f;
}

glm::vec2 Aim::towards(Angles want, float maxTurn) {
    if (!known_) return glm::vec2(0.0f);
    // The first move is a test: the hand holds still until the view shows where it took it.
    if (!learnedYaw_ && std::abs(moved_.x) >= kLearnableUnits) {
        ++idleFrames_;
        return glm::vec2(0.0f);
    }
    want.pitch = std::clamp(want.pitch, -kPitchReach, kPitchReach);
    const float yaw = std::clamp(turnBetween(pointed_.yaw, want.yaw), -maxTurn, maxTurn);
    const float pitch = std::clamp(want.pitch - pointed_.pitch, -maxTurn, maxTurn);
    // A hand does not make moves too small to feel.
    const glm::vec2 units{std::abs(yaw) < 1e-3f ? 0.0f : yaw / gain_.x,
                          std::abs(pitch) < 1e-3f ? 0.0f : -pitch / gain_.y};
    if (units == glm::vec2(0.0f)) {
        ++idleFrames_;
        return units;
    }
    idleFrames_ = 0;
    stillFrames_ = 0;
    pointed_.yaw += units.x * gain_.x;
    pointed_.pitch -= units.y * gain_.y;
    moved_ += units;
    sent_ += units;
    return units;
}

void Aim::delivered(glm::vec2 asked, glm::vec2 went) {
    const glm::vec2 d = went - asked;
    if (d == glm::vec2(0.0f)) return;
    pointed_.yaw += d.x * gain_.x;
    pointed_.pitch -= d.y * gain_.y;
    moved_ += d;
    sent_ += d;
    if (went != glm::vec2(0.0f)) {
        idleFrames_ = 0;
        stillFrames_ = 0;
    }
}

}  // namespace autoplay
