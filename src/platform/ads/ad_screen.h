#pragma once
// What the ads put on the screen, as the main thread knows it from the networks' events: at most
// one full-screen ad (over everything, the game paused behind it) and the banners at the top.
// AdOverlay paints it over the game's canvases (ad_overlay.h) and the engine hands it the pointer
// while a full-screen ad shows. Positions are screen pixels from the bottom left, laid out on a
// 1280 x 720 reference scaled to the screen's height, as the canvases are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ads/house_ads.h"
#include "platform/ui/rect_transform.h"

namespace engine {

enum class AdNetworkKind { Rewarded, Video };

struct FullScreenAd {
    uint64_t show = 0;
    AdNetworkKind network = AdNetworkKind::Rewarded;
    AdFormat format = AdFormat::Interstitial;  // Interstitial, Rewarded or Video
    const HouseAd* ad = nullptr;
    std::string placement;  // the video network's placement
    double openedAt = 0.0;  // on the ads' clock
    double length = 0.0;  // the video's length; for an interstitial, the wait for its close button
    double skipFrom = -1.0;  // seconds after opening when the skip button shows; below 0: never
    bool closable = false;   // the close button shows
    bool completed = false;  // the video played to the end

    // Seconds left of the countdown at ads' time `now` (never below 0).
    double remaining(double now) const;
    bool skippable(double now) const {
        return skipFrom >= 0.0 && !completed && now - openedAt >= skipFrom - 1e-9;
    }
    // The texts the countdown shows at `now`.
    std::string countdownText(double now) const;
    std::string skipText(double now) const;
};

struct BannerOnScreen {
    uint64_t slot = 0;
    const HouseAd* ad = nullptr;
};

struct AdScreenLayout {
    Rect card;           // the ad's picture and texts
    Rect close;          // the close button (top right)
    Rect skip;           // the skip button (bottom right)
    Rect banner;         // a standard banner, top centre
    float scale = 1.0f;  // screen pixels per reference unit
    static AdScreenLayout forScreen(glm::vec2 screen);
};

struct AdScreen {
    std::optional<FullScreenAd> fullScreen;
    std::vector<BannerOnScreen> banners;
};

}  // namespace engine
