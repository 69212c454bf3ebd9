#include "platform/ads/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"

namespace engine {

double FullScreenAd::remaining(double now) const {
    return std::max(0.0, openedAt + length - now);
}

namespace {
std::string wholeSeconds(double s) {
    // Rounds up, so 3.2 shows 4; the small subtraction keeps a 3 that floating-point error pushed
    // just above from showing 4.
    return std::to_string(static_cast<long>(std::ceil(s - 1e-9)));
}
}  // namespace

std::string FullScreenAd::countdownText(double now) const {
    const double left = remaining(now);
    switch (format) {
        case AdFormat::Interstitial:
            return closable ? "Ad" : "Ad - close in " + wholeSeconds(left);
        case AdFormat::Rewarded:
            return completed ? "Reward earned" : "Reward in " + wholeSeconds(left);
        default:
            if (placement.empty() || !completed) return "Ad - " + wholeSeconds(left);
            return "Ad";
    }
}

std::string FullScreenAd::skipText(double now) const {
    if (completed || skipFrom < 0.0) return {};
    // Tested before skippable(), so a rewarded ad shows this text at once, without a skip
    // countdown.
    if (format == AdFormat::Rewarded) return "Skip (no reward)";
    if (!skippable(now)) return "Skip in " + wholeSeconds(openedAt + skipFrom - now);
    return "Skip";
}

AdScreenLayout AdScreenLayout::forScreen(glm::vec2 screen) {
    AdScreenLayout l;
    l.scale = screen.y / 720.0f;
    const float s = l.scale, w = screen.x, h = screen.y;
    const float margin = 24 * s;
    // The buttons that end an ad keep clear of a notch: one under it could not be tapped.
    const SafeInsets in = safeInsets();
    const float right = w - in.right - margin, top = h - in.top - margin;
    l.close = {{right - 90 * s, top - 90 * s}, {right, top}};
    l.skip = {{right - 260 * s, in.bottom + margin}, {right, in.bottom + margin + 70 * s}};
    const glm::vec2 cardSize = glm::vec2(std::min(w - 2 * margin, 900 * s), 480 * s);
    const glm::vec2 c = glm::vec2(w / 2, h / 2);
    l.card = {c - cardSize / 2.0f, c + cardSize / 2.0f};
    // The standard banner, 320 x 50 points, at 1.4 reference units a point: it stays above the
    // titles that the menus keep along the top edge.
    l.banner = {{w / 2 - 224 * s, h - 70 * s}, {w / 2 + 224 * s, h}};
    return l;
}

}  // namespace engine
